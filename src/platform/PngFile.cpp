#include "platform/PngFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/OutputFile.h"

namespace tarvokan::app {

namespace {

// An SDL stream into a growing string, so the encoder's output is kept whole before any of it is
// written: the image library does not always report a failed write of a file.
struct MemoryStream {
    std::string bytes;
    std::size_t position = 0;
};

MemoryStream& StreamOf(SDL_RWops* context) { return *static_cast<MemoryStream*>(context->hidden.unknown.data1); }

Sint64 SDLCALL StreamSize(SDL_RWops* context) { return static_cast<Sint64>(StreamOf(context).bytes.size()); }

Sint64 SDLCALL StreamSeek(SDL_RWops* context, Sint64 offset, int whence) {
    MemoryStream& stream = StreamOf(context);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                                : static_cast<Sint64>(stream.bytes.size());
    const Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before the start of the PNG");
    stream.position = static_cast<std::size_t>(target);
    return target;
}

size_t SDLCALL StreamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SDLCALL StreamWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    MemoryStream& stream = StreamOf(context);
    const std::size_t length = size * count;
    // No exception may cross the encoder's C frames: out of memory is a failed write, as SDL reports one.
    try {
        if (stream.bytes.size() < stream.position + length) stream.bytes.resize(stream.position + length);
    } catch (const std::bad_alloc&) {
        SDL_SetError("out of memory for the PNG");
        return 0;
    }
    std::memcpy(stream.bytes.data() + stream.position, data, length);
    stream.position += length;
    return count;
}

int SDLCALL StreamClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    MemoryStream stream;
    SDL_RWops* context = SDL_AllocRW();
    if (context == nullptr) {
        error = std::string("cannot encode ") + file.string() + ": " + SDL_GetError();
        return false;
    }
    context->size = StreamSize;
    context->seek = StreamSeek;
    context->read = StreamRead;
    context->write = StreamWrite;
    context->close = StreamClose;
    context->type = SDL_RWOPS_UNKNOWN;
    context->hidden.unknown.data1 = &stream;
    // The stream is closed (and freed) by the encoder, whatever it makes of the image.
    if (IMG_SavePNG_RW(surface, context, 1) != 0) {
        error = "cannot encode " + file.string() + ": " + IMG_GetError();
        return false;
    }
    std::string why;
    if (!engine::WriteWholeFile(file, stream.bytes, why)) {
        error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace tarvokan::app
