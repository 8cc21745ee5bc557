/* Reference for the press-to-pixel and idle figures: the least an SDL program
 * can do. It opens a 640 x 480 window and, on each key-down, repaints the box
 * where the game shows its COUNT field in a colour of its own (from the count
 * of key-downs, so no two presses look alike) and presents just that box.
 *
 *   ref_window poll RRGGBB    drains events in a busy loop (fastest answer)
 *   ref_window block RRGGBB   sleeps in SDL_WaitEventTimeout until an event
 *                             comes, waking every 50 ms (as the game's waits
 *                             do, to find joypads plugged in)
 *   ref_window sleep1 RRGGBB  sleeps 1 ms, then pumps and drains
 *
 * RRGGBB is the background colour. Exits 0 when the window is closed. */
#include <SDL.h>
#include <stdlib.h>
#include <string.h>

static const SDL_Rect kField = {100, 120, 80, 20};

static void Paint(SDL_Window* window, Uint32 back, Uint32 box, int whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    if (whole)
        SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, back >> 16, (back >> 8) & 255, back & 255));
    SDL_FillRect(surface, &kField, SDL_MapRGB(surface->format, box >> 16, (box >> 8) & 255, box & 255));
    if (whole)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, &kField, 1);
}

static int key_downs, key_repeats;

/* Returns 0 when the window has been closed. */
static Uint32 BoxColour(void) { return 0xFF0000u | ((Uint32)key_downs & 0xFFFFu); }

static int Handle(SDL_Window* window, const SDL_Event* e, Uint32 back) {
    if (e->type == SDL_QUIT) return 0;
    if (e->type == SDL_KEYDOWN) key_repeats += e->key.repeat != 0;
    if (e->type == SDL_KEYDOWN && !e->key.repeat) {
        ++key_downs;
        Paint(window, back, BoxColour(), 0);
    } else if (e->type == SDL_WINDOWEVENT &&
               (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN)) {
        Paint(window, back, BoxColour(), 1);
    }
    return 1;
}

int main(int argc, char** argv) {
    int polling = argc == 3 && strcmp(argv[1], "poll") == 0;
    int blocking = argc == 3 && strcmp(argv[1], "block") == 0;
    int sleeping = argc == 3 && strcmp(argv[1], "sleep1") == 0;
    if (!polling && !blocking && !sleeping) {
        SDL_Log("usage: ref_window poll|block|sleep1 RRGGBB");
        return 2;
    }
    Uint32 back = (Uint32)strtoul(argv[2], NULL, 16);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("ref_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (!window) {
        SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int running = 1;
    Paint(window, back, BoxColour(), 1);
    SDL_Event e;
    while (running) {
        if (blocking) {
            if (SDL_WaitEventTimeout(&e, 50)) running = Handle(window, &e, back);
        } else if (sleeping) {
            SDL_Delay(1);
        }
        while (running && SDL_PollEvent(&e)) running = Handle(window, &e, back);
    }
    SDL_Log("key_downs=%d key_repeats=%d", key_downs, key_repeats);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
