/* Another client's window on a Wayland desktop, for the end-to-end tests: a
 * plain SDL window that prints "z N" each time it receives a press of Z (N
 * presses so far), and runs until it is closed. */
#include <SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "sdl_key_sink: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("key sink", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 200, 150, 0);
    if (window == NULL) {
        fprintf(stderr, "sdl_key_sink: %s\n", SDL_GetError());
        return 1;
    }
    /* A compositor shows a window only once it has drawn. */
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == NULL) {
        fprintf(stderr, "sdl_key_sink: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    long presses = 0;
    printf("z 0\n");
    fflush(stdout);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
            event.key.keysym.scancode == SDL_SCANCODE_Z) {
            printf("z %ld\n", ++presses);
            fflush(stdout);
        }
    }
    SDL_Quit();
    return 0;
}
