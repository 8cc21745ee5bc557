// Choosing the default font's face through GDI: the font mapper picks the
// face nearest to the values, and GetFontData hands its bytes to FreeType.
#include "platform/sdl/font/face_match.h"
#include "platform/sdl/font/face_name.h"

#include <windows.h>

#include <algorithm>

namespace {

// The built-in face, "ＭＳ ゴシック"; where it is missing the mapper takes the
// nearest fixed-pitch gothic face of the character set.
const wchar_t kBuiltInFace[] = L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF";

// Faces at least this heavy count as bold.
constexpr int kBoldWeight = 600;

// Table tags as GetFontData takes them: the four letters, first in the low byte.
constexpr DWORD TableTag(char a, char b, char c, char d) {
    return DWORD(uint8_t(a)) | DWORD(uint8_t(b)) << 8 | DWORD(uint8_t(c)) << 16 | DWORD(uint8_t(d)) << 24;
}
constexpr DWORD kCollectionTag = TableTag('t', 't', 'c', 'f');
constexpr DWORD kOs2Tag = TableTag('O', 'S', '/', '2');

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::wstring Widen(const std::string& utf8) {
    int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(std::max(count, 0)), L'\0');
    if (count > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), count);
    return wide;
}

std::string Narrow(const wchar_t* wide) {
    int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return std::string();
    std::string utf8(size_t(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), count, nullptr, nullptr);
    utf8.resize(size_t(count - 1));
    return utf8;
}

bool ReadTable(HDC dc, DWORD tag, std::vector<unsigned char>* out) {
    DWORD size = GetFontData(dc, tag, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return false;
    out->resize(size);
    return GetFontData(dc, tag, 0, out->data(), size) == size;
}

// The face's bytes: the whole collection with the face's index in it when the
// face belongs to one (its table directory, which table 0 starts with, is
// found among the members'), else the single font.
bool ReadFace(HDC dc, FaceChoice* choice) {
    std::vector<unsigned char> collection;
    if (!ReadTable(dc, kCollectionTag, &collection)) {
        choice->index = 0;
        return ReadTable(dc, 0, &choice->data) && choice->data.size() >= 12;
    }
    unsigned char head[12];
    if (collection.size() < 12 || GetFontData(dc, 0, 0, head, sizeof head) != sizeof head) return false;
    std::vector<unsigned char> directory(12 + 16 * size_t(head[4] << 8 | head[5]));
    if (GetFontData(dc, 0, 0, directory.data(), DWORD(directory.size())) != directory.size()) return false;
    uint32_t members = BigEndian32(&collection[8]);
    for (uint32_t i = 0; i < members && 12 + 4 * size_t(i) + 4 <= collection.size(); ++i) {
        size_t offset = BigEndian32(&collection[12 + 4 * size_t(i)]);
        if (offset + directory.size() <= collection.size() &&
            std::equal(directory.begin(), directory.end(), collection.begin() + ptrdiff_t(offset))) {
            choice->data = std::move(collection);
            choice->index = int(i);
            return true;
        }
    }
    return false;
}

// The face's own weight class (OS/2 usWeightClass); 400 when it has none.
int FaceWeightOf(HDC dc) {
    unsigned char bytes[2];
    if (GetFontData(dc, kOs2Tag, 4, bytes, sizeof bytes) != sizeof bytes) return FW_NORMAL;
    return bytes[0] << 8 | bytes[1];
}

}  // namespace

bool ChooseFace(const FontValues& values, FaceChoice* choice, std::string* why) {
    int weight = FontWeightOf(values.thickness);
    LOGFONTW wanted = {};
    wanted.lfHeight = values.size;
    wanted.lfWeight = weight;
    wanted.lfCharSet = BYTE(values.characterSet);
    wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    wanted.lfQuality = NONANTIALIASED_QUALITY;
    wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::wstring face =
        values.face[0] == '\0' ? kBuiltInFace : Widen(FaceNameAsUtf8(values.face, values.characterSet));
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = dc != nullptr ? CreateFontIndirectW(&wanted) : nullptr;
    if (font == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        *why = "GDI cannot make a font";
        return false;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    bool read = ReadFace(dc, choice);
    int faceWeight = FaceWeightOf(dc);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    if (!read) {
        *why = "GDI hands out no font data for " + Narrow(chosen);
        return false;
    }
    choice->file = "GDI face " + Narrow(chosen);
    choice->emboldenIt = weight >= kBoldWeight && faceWeight < kBoldWeight;
    return true;
}

void EndFaceMatching() {}
