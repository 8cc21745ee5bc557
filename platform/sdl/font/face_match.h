// Choosing the installed face for the default font: through fontconfig
// (linux/face_match.cpp) or GDI (windows/face_match.cpp). The face name's
// decoding and the weight are shared (face_name.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/font/font_internal.h"

struct FaceChoice {
    std::string file;                 // the font file, or a name for the log
    std::vector<unsigned char> data;  // the font's bytes when there is no file to open
    int index = 0;                    // face index inside the file or the bytes
    bool emboldenIt = false;          // the weight asks for bold that the face lacks
};

// Weight from thickness: thickness x 100, 0 for the face's normal weight.
int FontWeightOf(int thickness);

// Offers the candidate faces for the values to `take`, nearest first, until
// it takes one: the named face (or the built-in gothic face when the name is
// empty) for the character set's language, upright, fixed pitch preferred, in
// the weight asked for, then the faces that stand in for it. Returns false,
// with the reason in *why, when none was taken.
using FaceTaker = std::function<bool(FaceChoice& choice)>;
bool OfferFaces(const FontValues& values, const FaceTaker& take, std::string* why);

// Releases the face matcher's caches; the next OfferFaces loads them again.
void EndFaceMatching();
