// GIF pictures through the animated picture control (CPictureEx): files of
// one to many frames with and without colour tables, graphic control
// blocks of every delay and disposal, comments and application blocks,
// frames outside the screen, sizes at and past the limits, image data cut
// short or of the wrong code size, no trailer, with the shared damage; each
// is loaded from memory into a control, drawn (the animation runs on its
// thread for a moment) and unloaded.
#include "CFuzzInputs.h"
#include "GifWriter.h"
#include "UI/Dialogs/CPictureEx.h"
#include "WindowTestHelpers.h"

namespace tavuro_fuzz {

namespace {

using tavuro_test::GifLzw;
using tavuro_test::GifPut16;

class CGifFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    ::CoInitialize(nullptr);
    LPCWSTR className = AfxRegisterWndClass(0);
    if (!m_owner.CreateEx(0, className, L"gif", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr)) {
      why = "no window for the picture";
      return false;
    }
    return true;
  }

  ~CGifFuzz() override
  {
    if (m_owner.m_hWnd != nullptr)
      m_owner.DestroyWindow();
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string out = random.OneIn(10) ? "GIF87a" : "GIF89a";
    const int width = Side(random);
    const int height = Side(random);
    GifPut16(out, static_cast<UINT>(width));
    GifPut16(out, static_cast<UINT>(height));
    const bool global = !random.OneIn(4);
    const int tableBits = random.Below(8);
    out += static_cast<char>((global ? 0x80 : 0) | 0x70 | tableBits);
    out += static_cast<char>(random.Below(256));
    out += '\0';
    if (global)
      out += random.Bytes(3 << (tableBits + 1));
    if (random.OneIn(3))
      out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16) + static_cast<char>(random.Below(256)) + '\0' + '\0';
    if (random.OneIn(4))
      out += std::string("\x21\xFE\x05hello\x00", 9);
    for (int frame = random.OneIn(30) ? random.Between(200, 1100) : random.Between(0, 6); frame > 0; --frame) {
      if (!random.OneIn(5)) {
        out += "\x21\xF9\x04";
        out += static_cast<char>((random.Below(8) << 2) | random.Below(2));
        GifPut16(out, static_cast<UINT>(random.OneIn(4) ? random.Below(65536) : random.Below(60)));
        out += static_cast<char>(random.Below(256));
        out += '\0';
      }
      const int cx = random.OneIn(6) ? Side(random) : random.Between(1, std::max(1, std::min(width, 64)));
      const int cy = random.OneIn(6) ? Side(random) : random.Between(1, std::max(1, std::min(height, 64)));
      out += '\x2C';
      GifPut16(out, static_cast<UINT>(random.OneIn(8) ? random.Below(65536) : random.Below(8)));
      GifPut16(out, static_cast<UINT>(random.OneIn(8) ? random.Below(65536) : random.Below(8)));
      GifPut16(out, static_cast<UINT>(cx));
      GifPut16(out, static_cast<UINT>(cy));
      const bool local = random.OneIn(5);
      out += static_cast<char>((local ? 0x80 : 0) | (random.OneIn(8) ? 0x40 : 0) | 1);
      if (local)
        out += random.Bytes(12);
      out += static_cast<char>(random.OneIn(10) ? random.Below(256) : 8);
      if (cx <= 64 && cy <= 64 && !random.OneIn(8))
        out += GifLzw(std::vector<BYTE>(static_cast<size_t>(cx) * static_cast<size_t>(cy),
                                        static_cast<BYTE>(random.Below(4))));
      else
        out += static_cast<char>(random.Between(1, 255)) + random.Bytes(random.Between(0, 300)) + '\0';
    }
    if (!random.OneIn(6))
      out += '\x3B';
    if (random.OneIn(2))
      DamageSome(out, FORMAT_TEXT, random, 2);
    return out;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    std::string fault;
    CPictureEx picture;
    if (!picture.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_owner, 852))
      return "no picture control";
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(1, input.size()));
    if (void* p = ::GlobalLock(h)) {
      memcpy(p, input.data(), input.size());
      ::GlobalUnlock(h);
    }
    const BOOL loaded = picture.Load(h, static_cast<DWORD>(input.size()));
    if (loaded) {
      if (picture.GetFrameCount() > CPictureEx::kMaxFrames || picture.GetSize().cx > CPictureEx::kMaxSide ||
          picture.GetSize().cy > CPictureEx::kMaxSide || picture.GetSize().cx < 0 || picture.GetSize().cy < 0)
        fault = "a picture past the limits was loaded";
      picture.Draw();
      if (random.OneIn(4))
        tavuro_test::PumpFor(30);
      picture.Stop();
    }
    picture.Unload();
    picture.DestroyWindow();
    ::GlobalFree(h);
    return fault;
  }

private:
  static int Side(CFuzzRandom& random)
  {
    static const int s_sides[] = {0, 1, 2, 16, 4096, 4097, 65535};
    return random.OneIn(5) ? random.Pick(s_sides) : random.Between(1, 64);
  }

  CWnd m_owner;
};

} // namespace

CFuzzInput* NewGifFuzz()
{
  return new CGifFuzz;
}

} // namespace tavuro_fuzz
