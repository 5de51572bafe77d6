// Preloaded into the game or the bare window by window_figures.py: notes when the first frame reached
// the screen and how many frames did since, whichever way the program presents (the renderer, or the
// window surface). Writes "presents first_ns last_ns" (CLOCK_MONOTONIC) to $PRESENT_PROBE_FILE every
// 15 presents and on the first.

#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long presents;
static long long firstNs;

static long long NowNs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void Note(void) {
    const long long now = NowNs();
    if (presents == 0) firstNs = now;
    ++presents;
    if (presents != 1 && presents % 15 != 0) return;
    const char* name = getenv("PRESENT_PROBE_FILE");
    if (name == NULL) return;
    char line[96];
    const int length = snprintf(line, sizeof line, "%ld %lld %lld\n", presents, firstNs, now);
    // Written aside and renamed, so a reader never sees a half-written line.
    char aside[4096];
    if (snprintf(aside, sizeof aside, "%s.new", name) >= (int)sizeof aside) return;
    const int file = open(aside, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    if (write(file, line, (size_t)length) < 0) perror("present probe");
    close(file);
    rename(aside, name);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (real == NULL) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    Note();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*);
    if (real == NULL) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real(window);
    Note();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (real == NULL) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    Note();
    return result;
}
