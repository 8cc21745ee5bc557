// Opening files on Windows through the system's own calls, whose behaviour
// Windows and Wine share; the C runtime gets a handle only where the caller
// reads or writes through stdio.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstdio>
#include <string>

// A bare name (UTF-8) as Windows takes it.
std::wstring WideName(const char* name);

// A hidden temporary name beside NAME in the same folder, with random letters
// from the system's generator (a counter-based mix when that fails), as
// records/temporary_name.h shapes it.
std::wstring RandomTemporaryName(const char* name);

// The system's text for an error code, without its line end.
std::string Win32ErrorText(DWORD error);

// The handle as a stdio stream in the mode given by its flags (_O_RDONLY or
// _O_APPEND | _O_WRONLY, with or without _O_BINARY); the stream owns the handle. nullptr,
// with the handle closed, when the C runtime cannot take it.
std::FILE* StreamOfHandle(HANDLE handle, int flags);

#endif
