// The pixel size an image file declares in its header, read without
// decoding it. Skins are outside input: a small file may declare a picture
// of gigabytes, so the skin store asks for the size before it decodes.
#pragma once
#include <windows.h>
#include <vector>

// Width and height of a PNG, GIF, BMP, JPEG, ICO/CUR or TIFF file as its
// header gives them; FALSE when the file cannot be read or its kind or
// header is not recognised.
BOOL ReadImageFileSize(LPCWSTR pszPath, int* pWidth, int* pHeight);
// The same for a file already in memory (or its first part).
BOOL ReadImageSize(const BYTE* pData, size_t nData, int* pWidth, int* pHeight);
// The whole of a regular file of at most nMaxBytes; FALSE (and no bytes)
// when it cannot be read, is empty, larger, or no regular file.
BOOL ReadWholeFile(LPCWSTR pszPath, DWORD nMaxBytes, std::vector<BYTE>& bytes);
