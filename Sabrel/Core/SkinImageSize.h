// The pixel size an image file declares in its header, read without
// decoding it. Skins are outside input: a small file may declare a picture
// of gigabytes, so the skin store asks for the size before it decodes.
#pragma once
#include <windows.h>

// Width and height of a PNG, GIF, BMP, JPEG, ICO/CUR or TIFF file as its
// header gives them; FALSE when the file cannot be read or its kind or
// header is not recognised.
BOOL ReadImageFileSize(LPCWSTR pszPath, int* pWidth, int* pHeight);
