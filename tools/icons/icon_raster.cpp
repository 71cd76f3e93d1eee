// hm-icon-raster SVG SIZE PNG: draws the SVG at SIZE x SIZE pixels (SDL2_image's SVG reader, the one
// the game draws its art with) and writes it as PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hm-icon-raster SVG SIZE PNG\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 2048) {
        std::fprintf(stderr, "hm-icon-raster: size %s is not 8 to 2048\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon || icon->w != size || icon->h != size) {
        std::fprintf(stderr, "hm-icon-raster: cannot draw %s at %d px: %s\n", argv[1], size, IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(icon, argv[3]);
    SDL_FreeSurface(icon);
    if (rc != 0) {
        std::fprintf(stderr, "hm-icon-raster: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
