// Whether a face can draw the screen: its character map must have a glyph for
// every character of every text the game draws, or some of them would show
// as boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/font/charset.h"
#include "platform/sdl/font/code_page.h"
#include "platform/sdl/font/font_internal.h"

// The distinct characters of the texts to draw (platform/texts_to_draw.h) as the
// character set reads them, in the order they first appear; the characters
// the code page cannot read are left out.
std::vector<uint32_t> ScreenCharacters(CodePageReader* reader, const CharsetInfo& charset);

// The first of `needed` that the face's character map has no glyph for; 0
// when it has them all.
uint32_t FirstMissingCharacter(FT_Face face, const std::vector<uint32_t>& needed);

// "U+30B8 (ジ)": a character as a log line names it.
std::string DescribeCharacter(uint32_t codePoint);
