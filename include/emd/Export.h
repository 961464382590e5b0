// What the library's shared builds export. Everything is built with its
// symbols hidden; the public headers put their declarations between
// EMD_EXPORT_BEGIN and EMD_EXPORT_END, which make them visible again, so that
// a shared library exports its public API and nothing of its insides, and a
// new declaration in a public header is exported without a mark of its own.
// Static builds and other compilers see no difference.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define EMD_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define EMD_EXPORT_END _Pragma("GCC visibility pop")
#else
#define EMD_EXPORT_BEGIN
#define EMD_EXPORT_END
#endif
