/* Reference for the start-up and memory figures: a bare SDL program that opens
 * a 640 x 480 window and draws one line of text with FreeType, then sleeps in
 * SDL_WaitEvent until the window is closed.
 *
 *   ref_text FONT RRGGBB
 *
 * FONT is a fontconfig pattern (such as ":lang=ja"), resolved through
 * fontconfig as the game resolves its face, or with "file:" in front a font
 * file resolved beforehand.
 *
 * The line is drawn white, 16 pixels high, at (100, 120) on the RRGGBB
 * background: where the game draws its COUNT field, so the same probe sees
 * both programs' first frames. */
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* "Press joypad 0's button 0 or the Z key repeatedly", in Japanese. */
static const Uint32 kLine[] = {0x30B8, 0x30E7, 0x30A4, 0x30D1, 0x30C3, 0x30C9, '0',    0x306E, 0x30DC, 0x30BF,
                               0x30F3, '0',    ' ',    0x307E, 0x305F, 0x306F, ' ',    'Z',    0x30AD, 0x30FC,
                               0x3092, 0x9023, 0x5C04, 0x3057, 0x3066, 0x304F, 0x3060, 0x3055, 0x3044};

static Uint32 Blend(Uint32 back, Uint32 text, unsigned alpha) {
    Uint32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned b = (back >> shift) & 255, t = (text >> shift) & 255;
        out |= ((b * (255 - alpha) + t * alpha + 127) / 255) << shift;
    }
    return out;
}

static void DrawLine(SDL_Surface* s, FT_Face face, int x, int y, Uint32 back) {
    int pen = x, baseline = y + (int)(face->size->metrics.ascender >> 6);
    for (size_t i = 0; i < sizeof kLine / sizeof kLine[0]; ++i) {
        if (FT_Load_Char(face, kLine[i], FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            int py = baseline - g->bitmap_top + (int)row;
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int px = pen + g->bitmap_left + (int)col;
                unsigned alpha = g->bitmap.buffer[row * (unsigned)g->bitmap.pitch + col];
                if (px < 0 || py < 0 || px >= s->w || py >= s->h || alpha == 0) continue;
                Uint32 rgb = Blend(back, 0xFFFFFF, alpha);
                Uint32* p = (Uint32*)((Uint8*)s->pixels + py * s->pitch) + px;
                *p = SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 255, rgb & 255);
            }
        }
        pen += (int)(g->advance.x >> 6);
    }
}

static void Paint(SDL_Window* window, FT_Face face, Uint32 back) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->format->BytesPerPixel != 4) return;
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, back >> 16, (back >> 8) & 255, back & 255));
    DrawLine(s, face, 100, 120, back);
    SDL_UpdateWindowSurface(window);
}

/* The font file and face index that fontconfig picks for the pattern. */
static int MatchFont(const char* name, char* file, size_t size, int* index) {
    FcPattern* pattern = FcNameParse((const FcChar8*)name);
    if (!pattern) return -1;
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(NULL, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* path = NULL;
    int ok = match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (ok) {
        snprintf(file, size, "%s", (const char*)path);
        *index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, index);
    }
    if (match) FcPatternDestroy(match);
    return ok ? 0 : -1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        SDL_Log("usage: ref_text FONT RRGGBB");
        return 2;
    }
    Uint32 back = (Uint32)strtoul(argv[2], NULL, 16);
    char file[4096];
    int index = 0;
    if (strncmp(argv[1], "file:", 5) == 0) {
        snprintf(file, sizeof file, "%s", argv[1] + 5);
    } else if (MatchFont(argv[1], file, sizeof file, &index) != 0) {
        SDL_Log("fontconfig finds no font for %s", argv[1]);
        return 1;
    }
    FT_Library ft;
    FT_Face face;
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, file, index, &face) || FT_Set_Pixel_Sizes(face, 0, 16)) {
        SDL_Log("cannot load %s", file);
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("ref_text", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (!window) {
        SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Paint(window, face, back);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT)
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN))
            Paint(window, face, back);
    SDL_DestroyWindow(window);
    SDL_Quit();
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return 0;
}
