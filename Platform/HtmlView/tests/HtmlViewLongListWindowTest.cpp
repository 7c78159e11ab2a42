// Long transcripts: a list of hundreds of blocks is painted a window at a
// time and lets go of the boxes of blocks far from the view. It must look,
// scroll, size, answer and copy as a list the view paints whole: whether its
// blocks came one by one or all at once, after a change of width or style,
// and when blocks far from the view change, are asked for their size or go.
#include "HtmlViewTestWindow.h"
#include <functional>

using namespace htmlview_test;

namespace {

// More than the view keeps the boxes of when they are far from it.
const int kBlocks = 1300;
const int kWidth = 320;
const int kHeight = 240;

const char kPage[] =
  "<html><head><meta name=\"page-functions\" content=\"transcript\"><style>"
  "body { margin: 0; font-family: Tahoma; font-size: 12px; overflow-x: hidden; }"
  ".sender_bg { background-color: #E0E8FF; } .recipient_bg { background-color: #FFF0E0; }"
  ".sender { color: #CC0000; font-weight: bold; } .recipient { color: #0000CC; font-weight: bold; }"
  ".note_status { padding: 2px; border: 1px solid #00AA00; background-color: #CCFFCC; }"
  ".marked { background-color: #00FF00; }"
  "</style></head><body><div id=eventarea></div><div id=eventdata></div><div id=miscText>typing...</div>"
  "</body></html>";

std::string Block(int i, const std::string& image)
{
  std::string n = std::to_string(i);
  switch (i % 5) {
  case 0:
    return "<div class=sender_bg id=b" + n + "><div id=name" + n + " class=sender onClick=\"setEvent('k','EVENTID=0" +
           "\x01N=" + n + "\x01');\">Me</div><div id=msg" + n + ">short " + n + "</div></div>";
  case 1:
    return "<div class=recipient_bg id=b" + n + "><div class=recipient>Buddy</div><div id=msg" + n +
           ">a longer message that wraps over several lines of the narrow view, with <b>bold</b> words, line<BR>"
           "breaks and an image <img src=\"" + image + "\" border=0> inside " + n + "</div></div>";
  case 2:
    return "<div class=\"note_status\" id=b" + n + ">online " + n + "</div>";
  case 3:
    return "<div class=sender_bg id=b" + n + "><div class=sender>Me</div><div id=msg" + n + ">" + n +
           "&nbsp;&amp;&nbsp;more</div></div>";
  default:
    return "<div class=recipient_bg id=b" + n + "><div class=recipient>Buddy</div><div id=msg" + n + ">" + n +
           "</div></div>";
  }
}

std::string Image()
{
  return tavuro_test::Narrow(tavuro_test::W(tavuro_test::DosPath(FixtureUnix("tile.png"))));
}

// How the list is given its blocks.
enum tagFILL { ONE_BY_ONE, ALL_AT_ONCE, PAINTED_WHOLE };

// A view of the page with the list filled: one block at a time as the host
// appends them (scrolled to the end after each), or all at once; the last
// form adds an empty positioned block, which makes the view paint and keep
// the whole list, as the reference.
void Fill(CViewWindow& window, tagFILL fill, int blocks)
{
  ASSERT_TRUE(window.Load(kPage));
  std::string image = Image();
  if (fill == ONE_BY_ONE) {
    for (int i = 0; i < blocks; ++i) {
      window.Append(Block(i, image));
      window.View()->ScrollTo(0, 20000000);
    }
    return;
  }
  std::string all;
  for (int i = 0; i < blocks; ++i)
    all += Block(i, image);
  if (fill == PAINTED_WHOLE)
    all += "<div style=\"position: relative\"></div>";
  window.SetInner(L"eventarea", all);
  window.View()->ScrollTo(0, 20000000);
}

int ScrollRange(HWND window)
{
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  GetScrollInfo(window, SB_VERT, &info);
  return info.nMax;
}

// Every view shows what the first one shows, scrolled to each position.
void ExpectSamePictures(const std::vector<CViewWindow*>& views, const char* what)
{
  for (CViewWindow* v : views)
    v->View()->ScrollTo(0, 20000000);
  int range = ScrollRange(views[0]->Window());
  for (CViewWindow* v : views)
    EXPECT_EQ(range, ScrollRange(v->Window())) << what;
  RECT client;
  GetClientRect(views[0]->Window(), &client);
  for (int y : {0, range / 5, range / 2, range - 3 * kHeight, 20000000}) {
    for (CViewWindow* v : views)
      v->View()->ScrollTo(0, y);
    std::vector<DWORD> first = Painted(views[0]->Window(), client.right, client.bottom);
    for (size_t i = 1; i < views.size(); ++i)
      EXPECT_TRUE(first == Painted(views[i]->Window(), client.right, client.bottom))
        << what << ": view " << i << " differs when scrolled to " << y;
  }
}

LONG OffsetHeight(CViewWindow& window, const wchar_t* id)
{
  IHtmlElement* element = nullptr;
  if (window.View()->FindElement(id, &element) != S_OK)
    return -1;
  LONG height = 0;
  element->get_offsetHeight(&height);
  element->Release();
  return height;
}

}  // namespace

TEST(HtmlViewLongList, LooksTheSameHoweverItsBlocksCame)
{
  CViewWindow oneByOne(kWidth, kHeight), atOnce(kWidth, kHeight), whole(kWidth, kHeight);
  Fill(oneByOne, ONE_BY_ONE, kBlocks);
  Fill(atOnce, ALL_AT_ONCE, kBlocks);
  Fill(whole, PAINTED_WHOLE, kBlocks);
  std::vector<CViewWindow*> views = {&whole, &oneByOne, &atOnce};
  EXPECT_GT(ScrollRange(whole.Window()), kBlocks * 15);
  ExpectSamePictures(views, "as filled");

  // Another width: every block is laid out again at it.
  for (CViewWindow* v : views)
    SetWindowPos(v->Window(), nullptr, 0, 0, kWidth - 90, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ExpectSamePictures(views, "narrower");

  // Other styles: the blocks are styled and laid out again.
  std::u16string css = u"body { margin: 0; font-family: Tahoma; font-size: 15px; } .sender_bg { padding: 3px; "
                       u"background-color: #FFE0E0; } .recipient { color: #008800; }";
  for (CViewWindow* v : views)
    EXPECT_EQ(S_OK, v->View()->SetStyleSheetsText(htmlview::WidePtr(css)));
  ExpectSamePictures(views, "restyled");
}

TEST(HtmlViewLongList, FarBlocksAnswerAndChangeAsNearOnes)
{
  CViewWindow parking(kWidth, kHeight), whole(kWidth, kHeight);
  Fill(parking, ONE_BY_ONE, kBlocks);
  Fill(whole, PAINTED_WHOLE, kBlocks);
  std::vector<CViewWindow*> views = {&whole, &parking};

  // Sizes of elements at the top, parking from the view at the end.
  for (const wchar_t* id : {L"b1", L"msg1", L"name0", L"b2"})
    EXPECT_EQ(OffsetHeight(whole, id), OffsetHeight(parking, id)) << htmlview::Utf8FromWide(id);
  EXPECT_GT(OffsetHeight(parking, L"msg1"), 30) << "the wrapped message";

  struct Step {
    const char* what;
    std::function<void(CViewWindow&)> change;
  };
  auto element = [](CViewWindow& v, const wchar_t* id, const std::function<void(IHtmlElement*)>& act) {
    IHtmlElement* e = nullptr;
    ASSERT_EQ(S_OK, v.View()->FindElement(id, &e));
    act(e);
    e->Release();
  };
  const Step steps[] = {
    {"a far block's class", [&](CViewWindow& v) { element(v, L"b5", [](IHtmlElement* e) { e->put_className(L"marked"); }); }},
    {"a far message grows", [&](CViewWindow& v) {
       element(v, L"msg6", [](IHtmlElement* e) { e->put_innerHTML(L"one<BR>two<BR>three<BR>four<BR>five"); });
     }},
    {"a far block goes", [&](CViewWindow& v) { element(v, L"b9", [](IHtmlElement* e) { e->removeNode(); }); }},
    {"a far block's inner element goes", [&](CViewWindow& v) {
       element(v, L"name10", [](IHtmlElement* e) { e->removeNode(); });
     }},
    {"a far note goes through the page function", [&](CViewWindow& v) {
       element(v, L"b12", [](IHtmlElement* e) { e->put_innerHTML(L"<div id=note_buddystate>away</div>"); });
       LPCWSTR args[] = {L"x", L"y"};
       v.View()->CallFunction(L"deleteHTMLElement", args, 2);
     }},
  };
  for (const Step& step : steps) {
    for (CViewWindow* v : views) {
      v->View()->ScrollTo(0, 20000000);
      PumpFor(20);
      step.change(*v);
    }
    ExpectSamePictures(views, step.what);
  }

  // A block brought near by scrolling takes clicks.
  parking.View()->ScrollTo(0, 0);
  ASSERT_GT(OffsetHeight(parking, L"name5"), 0);
  LONG top = 0;
  for (const wchar_t* id : {L"b0", L"b1", L"b2", L"b3", L"b4"})
    top += OffsetHeight(parking, id);
  parking.Click(5, top + 5);
  ASSERT_EQ(1u, parking.host.events.size());
  EXPECT_EQ("EVENTID=0\x01N=5\x01", parking.host.events[0]);
}

TEST(HtmlViewLongList, SelectAllCopiesEveryBlock)
{
  CViewWindow parking(kWidth, kHeight), whole(kWidth, kHeight);
  Fill(parking, ONE_BY_ONE, kBlocks);
  Fill(whole, PAINTED_WHOLE, kBlocks);
  std::string copied[2];
  CViewWindow* views[2] = {&whole, &parking};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(S_OK, views[i]->View()->ExecSelectAll());
    ASSERT_EQ(S_OK, views[i]->View()->ExecCopy());
    copied[i] = Clipboard(views[i]->Window());
  }
  EXPECT_EQ(copied[0], copied[1]);
  EXPECT_EQ(0u, copied[1].find("Me\r\nshort 0\r\n")) << copied[1].substr(0, 80);
  EXPECT_NE(std::string::npos, copied[1].find("Buddy\r\n" + std::to_string(kBlocks - 1) + "\r\ntyping...")) << copied[1].substr(copied[1].size() - 80);

  // A click ends the selection; the view lets go of parking boxes again and
  // still paints as the whole list.
  parking.Click(5, 5);
  whole.Click(5, 5);
  ExpectSamePictures({&whole, &parking}, "after the selection");
}

TEST(HtmlViewLongList, ScrollBarShowsWhatAFreshViewShows)
{
  // Appends that leave the thumb where it was do not draw the bar again;
  // the bar must still show what a view drawn afresh shows.
  CViewWindow appended(kWidth, kHeight), fresh(kWidth, kHeight);
  ShowWindow(fresh.Window(), SW_HIDE);
  std::string image = Image();
  ASSERT_TRUE(appended.Load(kPage));
  RECT client, window;
  GetClientRect(appended.Window(), &client);
  GetWindowRect(appended.Window(), &window);
  auto bar = [&]() {
    CScreenshot screen("htmlview-transcript-scroll-bar");
    std::vector<COLORREF> pixels;
    for (int y = window.top; y < window.bottom && screen.Ok(); ++y)
      for (int x = window.left + client.right; x < window.right; ++x)
        pixels.push_back(screen.At(x, y));
    return pixels;
  };
  int shown = 0;
  for (int blocks : {3, 12, 40, 150}) {
    for (; shown < blocks; ++shown) {
      appended.Append(Block(shown, image));
      appended.View()->ScrollTo(0, 20000000);
      PumpFor(5);
    }
    std::vector<COLORREF> drawnOnTheWay = bar();
    Fill(fresh, ALL_AT_ONCE, blocks);
    ShowWindow(appended.Window(), SW_HIDE);
    ShowWindow(fresh.Window(), SW_SHOWNA);
    std::vector<COLORREF> drawnAfresh = bar();
    ShowWindow(fresh.Window(), SW_HIDE);
    ShowWindow(appended.Window(), SW_SHOWNA);
    ASSERT_FALSE(drawnOnTheWay.empty());
    EXPECT_TRUE(drawnOnTheWay == drawnAfresh) << "the bar differs after " << blocks << " blocks";
  }
}
