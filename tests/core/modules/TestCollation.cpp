// Stand-in locale modules for the collation tests, one per COLLATE_MODE:
// 1 reverses byte order, 2 answers with large magnitudes, 3 exports nothing.
#include <cstring>

#if COLLATE_MODE == 1
extern "C" int vlCollate(const char* a, const char* b)
{
    return std::strcmp(b, a);
}
#elif COLLATE_MODE == 2
extern "C" int vlCollate(const char* a, const char* b)
{
    int order = std::strcmp(a, b);
    return order == 0 ? 0 : (order < 0 ? -256 : 256);  // 256 narrows to 0 in a byte
}
#else
extern "C" int vlOtherExport()
{
    return 0;
}
#endif
