// Preloaded into a game of any build (LD_PRELOAD), counts what reaches the
// graphics driver: every buffer swap is a frame shown, and so is a run of
// copies of parts of the back buffer to the screen (glXCopySubBufferMESA,
// which a game reaches through glXGetProcAddress) after drawing; every
// glDrawArrays is a draw call. Once a second, at a swap, it appends one line of running totals
// to the file named by OSTREL_FRAME_COUNTS:
//   <monotonic ms> <frames> <draw calls> <process CPU us>
// The process CPU (user and system, every thread: the software renderer's
// too) comes from getrusage. The game itself is not changed, so a build from
// before any of this can be measured the same way.

#include <GL/gl.h>
#include <GL/glx.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

unsigned long frames = 0;
unsigned long drawCalls = 0;
unsigned long drawCallsAtLastFrame = 0;
long long lastReportMs = -1;

long long monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long long processCpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void reportNow(long long nowMs)
{
    const char* path = std::getenv("OSTREL_FRAME_COUNTS");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a"))
    {
        std::fprintf(file, "%lld %lu %lu %lld\n", nowMs, frames, drawCalls, processCpuUs());
        std::fclose(file);
    }
}


void frameShown()
{
    ++frames;
    drawCallsAtLastFrame = drawCalls;
    const long long nowMs = monotonicMs();
    if (lastReportMs < 0 || nowMs - lastReportMs >= 1000)
    {
        lastReportMs = nowMs;
        reportNow(nowMs);
    }
}

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer realCopySubBuffer = nullptr;

void countedCopySubBuffer(Display* display, GLXDrawable drawable, int x, int y, int width, int height)
{
    realCopySubBuffer(display, drawable, x, y, width, height);
    // The parts of one frame follow its drawing; the next frame draws again.
    if (drawCalls != drawCallsAtLastFrame)
        frameShown();
}

using GetProcAddress = __GLXextFuncPtr (*)(const GLubyte*);

// The driver's function, or the counting one in place of its copies.
__GLXextFuncPtr lookUp(GetProcAddress next, const GLubyte* name)
{
    __GLXextFuncPtr function = next(name);
    if (function && std::strcmp(reinterpret_cast<const char*>(name), "glXCopySubBufferMESA") == 0)
    {
        realCopySubBuffer = reinterpret_cast<CopySubBuffer>(function);
        return reinterpret_cast<__GLXextFuncPtr>(countedCopySubBuffer);
    }
    return function;
}

} // namespace

extern "C" __GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name)
{
    static GetProcAddress next = reinterpret_cast<GetProcAddress>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
    return lookUp(next, name);
}

extern "C" __GLXextFuncPtr glXGetProcAddress(const GLubyte* name)
{
    static GetProcAddress next = reinterpret_cast<GetProcAddress>(dlsym(RTLD_NEXT, "glXGetProcAddress"));
    return lookUp(next, name);
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static SwapBuffers next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    next(display, drawable);
    frameShown();
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    static DrawArrays next = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    ++drawCalls;
    next(mode, first, count);
}
