#pragma once
// What the file system of the WebAssembly build lacks when its tests run under node, which
// lends it the host's files: FIFOs and links, a size limit on files, open files that outlive
// their names, and standard error that can be captured through its descriptor. Tests of these
// skip there; they run natively.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define CELESTRA_SKIP_UNDER_NODE(what) GTEST_SKIP() << "not under node: " what
#else
#define CELESTRA_SKIP_UNDER_NODE(what) static_cast<void>(0)
#endif
