/*
 * Opens the offered faces with FreeType and picks the first whose character map covers the needed
 * characters. OfferFaces drives the callback, nearest candidate first: returning true ends the
 * search, false asks for the next. A face that opens but lacks a character is refused, yet the
 * first such face is kept as a fallback, so null comes back only when nothing opened.
 */
#include "platform/sdl/font/face_pick.h"

#include "platform/sdl/font/face_coverage.h"
#include "platform/sdl/kit_log.h"

namespace {

std::unique_ptr<OpenedFace> Open(FT_Library library, FaceChoice& choice, FT_Error* error) {
    auto opened = std::make_unique<OpenedFace>();
    // The bytes move into the OpenedFace before FreeType sees them, because a memory face keeps
    // reading that buffer while it is open. Moving them first also spares the next line a copy of
    // the whole font.
    opened->data = std::move(choice.data);
    opened->choice = choice;
    if (opened->data.empty()) {
        *error = FT_New_Face(library, choice.file.c_str(), choice.index, &opened->face);
    } else {
        *error = FT_New_Memory_Face(library, opened->data.data(), static_cast<FT_Long>(opened->data.size()),
                                    choice.index, &opened->face);
    }
    if (*error != 0) {
        // Keeps the destructor from closing a face that never opened.
        opened->face = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(opened->face, FT_ENCODING_UNICODE);  // keeps the face's own map when it has none
    return opened;
}

const char* FamilyOf(FT_Face face) { return face->family_name != nullptr ? face->family_name : "(no name)"; }

}  // namespace

OpenedFace::~OpenedFace() {
    // The destructor body runs before the members are destroyed, so the face closes while data
    // still holds its bytes.
    if (face != nullptr) FT_Done_Face(face);
}

std::unique_ptr<OpenedFace> PickFace(FT_Library library, const FontValues& values,
                                     const std::vector<uint32_t>& needed, std::string* why) {
    std::unique_ptr<OpenedFace> taken;
    std::unique_ptr<OpenedFace> nearest;  // the first that opened
    std::string offerWhy;
    OfferFaces(
        values,
        [&](FaceChoice& choice) {
            FT_Error error = 0;
            std::unique_ptr<OpenedFace> opened = Open(library, choice, &error);
            if (!opened) {
                KitLog("font: refused %s (face %d): FreeType cannot open it (error %d)", choice.file.c_str(),
                       choice.index, error);
                return false;
            }
            uint32_t missing = FirstMissingCharacter(opened->face, needed);
            if (missing == 0) {
                taken = std::move(opened);
                return true;
            }
            KitLog("font: refused %s, %s (face %d): it has no glyph for %s", FamilyOf(opened->face),
                   choice.file.c_str(), choice.index, DescribeCharacter(missing).c_str());
            // Comes after the log call, which still reads opened; the move empties it.
            if (!nearest) nearest = std::move(opened);
            return false;
        },
        &offerWhy);
    if (taken) return taken;
    if (nearest) {
        KitLog("font: no face has a glyph for every character of the screen; taking %s, %s, the nearest",
               FamilyOf(nearest->face), nearest->choice.file.c_str());
        return nearest;
    }
    *why = offerWhy.empty() ? "no face could be opened" : offerWhy;
    return nullptr;
}
