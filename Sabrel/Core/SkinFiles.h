// Reading the files of a skin: whether one is there, its first bytes or all
// of it, and the pixel size a picture declares in its header, read without
// decoding it. Skins are outside input: a name may stand for a folder, a
// device or a pipe, and a small file may declare a picture of gigabytes, so
// only regular files are read, and the store asks for a picture's size
// before it decodes.
#pragma once
#include <windows.h>
#include <vector>
#include "Sabrel/SabrelModuleLink.h"

// Whether the file can be opened for reading and is a regular file.
BOOL IsReadableFile(LPCWSTR pszPath);
// Up to nBytes from the start of a regular file; empty when it cannot be
// read.
std::vector<BYTE> ReadFileHead(LPCWSTR pszPath, DWORD nBytes);
// Width and height of a PNG, GIF, BMP, JPEG, ICO/CUR or TIFF file as its
// header gives them; FALSE when the file cannot be read or its kind or
// header is not recognised.
BOOL ReadImageFileSize(LPCWSTR pszPath, int* pWidth, int* pHeight);
// The same for a file already in memory (or its first part).
BOOL ReadImageSize(const BYTE* pData, size_t nData, int* pWidth, int* pHeight);
// The whole of a regular file of at most nMaxBytes; FALSE (and no bytes)
// when it cannot be read, is empty, larger, or no regular file.
BOOL ReadWholeFile(LPCWSTR pszPath, DWORD nMaxBytes, std::vector<BYTE>& bytes);
