// Each test program under node has its own process id, as natively: the tests name their
// temporary files after it, and several run at once. (The C library's answer is always 42.)
#include <emscripten.h>
#include <sys/types.h>

EM_JS(int, NodeProcessId, (), { return process.pid; });

extern "C" pid_t getpid() { return NodeProcessId(); }
