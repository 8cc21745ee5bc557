// Choosing the default font's face through GDI: the font mapper picks the
// face nearest to the values, and GetFontData hands its bytes to FreeType.
#include "platform/sdl/font/face_match.h"
#include "platform/sdl/font/face_name.h"

#include <windows.h>

#include <algorithm>

namespace {

// The built-in face, "ＭＳ ゴシック", by its Japanese and its English name,
// then the Japanese gothic faces Windows ships. Where a name is missing the
// mapper takes the nearest face of the character set.
const wchar_t* const kBuiltInFaces[] = {
    L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF", L"MS Gothic", L"Yu Gothic", L"Meiryo", L"MS UI Gothic",
};

// The gothic face that comes with the game, beside the program: the last
// candidate, for a Windows without a Japanese face.
const wchar_t kShippedFace[] = L"ipag.ttf";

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

// The folder the program was started from, with its trailing backslash.
std::wstring FolderOfProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A whole regular file, read through its handle.
bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>* out) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool read = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
                size.QuadPart < (LONGLONG(1) << 30);
    if (read) {
        out->resize(size_t(size.QuadPart));
        DWORD total = 0;
        while (read && total < out->size()) {
            DWORD count = 0;
            read = ReadFile(file, out->data() + total, DWORD(out->size() - total), &count, nullptr) && count > 0;
            total += count;
        }
    }
    CloseHandle(file);
    if (!read) out->clear();
    return read;
}

// One face through GDI's mapper: the one it gives for the name and the values.
bool ChooseByName(const FontValues& values, const std::wstring& face, FaceChoice* choice, std::wstring* chosenName,
                  std::string* why) {
    int weight = FontWeightOf(values.thickness);
    LOGFONTW wanted = {};
    wanted.lfHeight = values.size;
    wanted.lfWeight = weight;
    wanted.lfCharSet = BYTE(values.characterSet);
    wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    wanted.lfQuality = NONANTIALIASED_QUALITY;
    wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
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
    *chosenName = chosen;
    if (!read) {
        *why = "GDI hands out no font data for " + Narrow(chosen);
        return false;
    }
    choice->file = "GDI face " + Narrow(chosen);
    choice->emboldenIt = weight >= kBoldWeight && faceWeight < kBoldWeight;
    return true;
}

// The shipped face's bytes, read from beside the program.
bool ReadShippedFace(const FontValues& values, FaceChoice* choice, std::string* why) {
    std::wstring path = FolderOfProgram() + kShippedFace;
    if (!ReadWholeFile(path.c_str(), &choice->data)) {
        if (why->empty()) *why = "the shipped face " + Narrow(path.c_str()) + " cannot be read";
        return false;
    }
    choice->file = Narrow(path.c_str());
    choice->index = 0;
    // IPAGothic has no bold style.
    choice->emboldenIt = FontWeightOf(values.thickness) >= kBoldWeight;
    return true;
}

}  // namespace

bool OfferFaces(const FontValues& values, const FaceTaker& take, std::string* why) {
    std::vector<std::wstring> names;
    if (values.face[0] != '\0') names.push_back(Widen(FaceNameAsUtf8(values.face, values.characterSet)));
    for (const wchar_t* name : kBuiltInFaces) names.emplace_back(name);

    // Each name goes through the mapper, which answers with the nearest face
    // it has; a face it gave before is not offered again.
    std::vector<std::wstring> offered;
    std::string reasons;
    for (const std::wstring& name : names) {
        FaceChoice choice;
        std::wstring chosen;
        std::string failure;
        if (!ChooseByName(values, name, &choice, &chosen, &failure)) {
            if (reasons.empty()) reasons = failure;
            continue;
        }
        if (std::find(offered.begin(), offered.end(), chosen) != offered.end()) continue;
        offered.push_back(chosen);
        if (take(choice)) return true;
    }
    FaceChoice shipped;
    if (ReadShippedFace(values, &shipped, &reasons) && take(shipped)) return true;
    *why = reasons.empty() ? "no face was taken" : reasons;
    return false;
}

void EndFaceMatching() {}
