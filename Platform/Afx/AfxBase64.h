// Base64 of the template library (RFC 4648 alphabet): encoding with line
// breaks every 76 characters unless ATL_BASE64_FLAG_NOCRLF, padding unless
// ATL_BASE64_FLAG_NOPAD; decoding that skips every character outside the
// alphabet (line breaks, padding, blanks).
#pragma once
#include <windows.h>

#define ATL_BASE64_FLAG_NONE 0
#define ATL_BASE64_FLAG_NOPAD 1
#define ATL_BASE64_FLAG_NOCRLF 2

// The number of characters Base64Encode writes for nSrcLen bytes.
int Base64EncodeGetRequiredLength(int nSrcLen, DWORD dwFlags = ATL_BASE64_FLAG_NONE);
// Room enough for the bytes that nSrcLen characters decode to.
int Base64DecodeGetRequiredLength(int nSrcLen);

// Writes the encoding (not zero-terminated) to szDest and its length to
// *pnDestLen. FALSE, writing nothing, when *pnDestLen is too small.
BOOL Base64Encode(const BYTE* pbSrcData, int nSrcLen, LPSTR szDest, int* pnDestLen,
                  DWORD dwFlags = ATL_BASE64_FLAG_NONE);
// Decodes up to nSrcLen characters (stopping at a zero) into pbDest and
// sets *pnDestLen to the number of bytes. FALSE when pbDest is null or
// *pnDestLen too small; *pnDestLen then says how many bytes are needed.
BOOL Base64Decode(LPCSTR szSrc, int nSrcLen, BYTE* pbDest, int* pnDestLen);
