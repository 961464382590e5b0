// Read by LeakSanitizer in sanitizer builds only: fontconfig and D-Bus, which
// the Qt session loads, leave a few allocations behind once per process.
// Everything else, ours included, is still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
