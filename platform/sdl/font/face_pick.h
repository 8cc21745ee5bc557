// Taking the default font's face: the first candidate that FreeType opens
// and whose character map covers the screen's characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/font/face_match.h"
#include "platform/sdl/font/font_internal.h"

// A face FreeType has opened, with the bytes it reads when it came from memory.
struct OpenedFace {
    OpenedFace() = default;
    OpenedFace(const OpenedFace&) = delete;
    OpenedFace& operator=(const OpenedFace&) = delete;
    ~OpenedFace();

    FT_Face face = nullptr;
    std::vector<unsigned char> data;
    FaceChoice choice;  // its file, index and emboldening (data moved out)
};

// The first face offered for the values that has a glyph for each of
// `needed`. Every face passed over gets a log line with the reason. When no
// face has them all, the first that opened is taken, and the log says so:
// some text then shows as boxes, but the rest is drawn. nullptr, with the
// reason in *why, when no face opened at all.
std::unique_ptr<OpenedFace> PickFace(FT_Library library, const FontValues& values,
                                     const std::vector<uint32_t>& needed, std::string* why);
