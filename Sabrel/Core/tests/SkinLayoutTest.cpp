// Dialog layouts read from the LAYOUT section: dialogs, background layers,
// controls and their resize rules.
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

std::string Layout(const std::string& body)
{
  return SkinXml("<LAYOUT>" + body + "</LAYOUT>");
}

std::string Dialog(const std::string& body, const std::string& attributes = "id=\"100\"")
{
  return "<DIALOG " + attributes + " max_size=\"800x600\" min_size=\"200x100\">" + body + "</DIALOG>";
}

std::string Resizers(const char* sides[], int count)
{
  std::string out;
  for (int i = 0; i < count; ++i)
    out += std::string("<RESIZER side=\"") + sides[i] + "\" anchor=\"1\" control_id=\"0\" sizing=\"1\"/>";
  return out;
}

const char* kAllSides[] = {"LEFT", "TOP", "RIGHT", "BOTTOM"};

} // namespace

TEST(SkinLayout, DialogsAreKeptByIdWithTheirSizes)
{
  CTempSkin folder(Layout(
      "<DIALOG id=\"100\" max_size=\"800x600\" min_size=\"200x100\" custom=\"true\"/>"
      "<DIALOG id=\"101\" max_size=\"800x600\" min_size=\"200x100\" custom=\"yes\"/>"
      "<DIALOG id=\"102\" max_size=\"1x1\" min_size=\"1x1\"/><DIALOG id=\"102\" max_size=\"2x2\" min_size=\"2x2\"/>"
      "<DIALOG id=\"65639\" max_size=\"3x3\" min_size=\"3x3\"/>"
      "<DIALOG id=\"0\" max_size=\"800x600\" min_size=\"200x100\"/>"
      "<DIALOG id=\"104\" min_size=\"200x100\"/>"
      "<DIALOG id=\"105\" max_size=\"-1x5\" min_size=\"200x100\"/>"));
  auto skin = folder.Load();
  CSkinLayoutData* pLayout = skin->GetLayoutData(100);
  ASSERT_NE(pLayout, nullptr);
  EXPECT_EQ(pLayout->GetMaximumSize(), CSize(800, 600));
  EXPECT_EQ(pLayout->GetMinimumSize(), CSize(200, 100));
  EXPECT_TRUE(pLayout->IsCustomized());
  ASSERT_NE(skin->GetLayoutData(101), nullptr);
  EXPECT_FALSE(skin->GetLayoutData(101)->IsCustomized()) << "only exactly \"true\"";
  ASSERT_NE(skin->GetLayoutData(102), nullptr);
  EXPECT_EQ(skin->GetLayoutData(102)->GetMaximumSize(), CSize(2, 2)) << "a later DIALOG replaces the earlier";
  ASSERT_NE(skin->GetLayoutData(103), nullptr) << "layouts are keyed by the id's low 16 bits";
  EXPECT_EQ(skin->GetLayoutData(103)->GetMaximumSize(), CSize(3, 3));
  EXPECT_EQ(skin->GetLayoutData(0), nullptr);
  EXPECT_EQ(skin->GetLayoutData(104), nullptr);
  EXPECT_EQ(skin->GetLayoutData(105), nullptr);
}

TEST(SkinLayout, LayersNeedARectangleAndAPictureOrBothColours)
{
  CTempSkin folder(Layout(Dialog(
      "<LAYER zorder_num=\"1\" rect=\"0,0,200,150\" bg_color=\"F0F0F0\" border_color=\"000000\"/>"
      "<LAYER zorder_num=\"2\" rect=\"0,0,200,24\" bg_image=\"hslice.bmp\" options=\"WSTRETCH\"/>"
      "<LAYER zorder_num=\"3\" rect=\"0,0,1,1\" bg_color=\"F0F0F0\"/>"
      "<LAYER zorder_num=\"4\" rect=\"0,0,1,1\" bg_image=\"none.png\" bg_color=\"F0F0F0\" border_color=\"010101\"/>"
      "<LAYER zorder_num=\"5\" rect=\"0,0\" bg_color=\"F0F0F0\" border_color=\"000000\"/>"
      "<LAYER zorder_num=\"6\" rect=\"1,2,3,4\" bg_image=\"hslice.bmp\" options=\"ANCLEFT,ANCBOTTOM\"/>"
      "<LAYER zorder_num=\"7\" rect=\"1,2,3,4\" bg_image=\"hslice.bmp\" options=\"HSTRETCH,WSTRETCH\"/>"
      "<LAYER zorder_num=\"8\" rect=\"0,0,1,1\" bg_image=\"hslice.bmp\"/>"
      "<LAYER zorder_num=\"8\" rect=\"0,0,2,2\" bg_color=\"0000FF\" border_color=\"00FF00\"/>"
      "<LAYER rect=\"0,0,1,1\" bg_color=\"F0F0F0\" border_color=\"000000\"/>")));
  folder.Copy({"hslice.bmp"});
  auto skin = folder.Load();
  CSkinLayoutData* pLayout = skin->GetLayoutData(100);
  ASSERT_NE(pLayout, nullptr);

  CSkinBackgroundLayerData* pFirst = pLayout->GetLayer(1);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->GetDimension(), CRect(0, 0, 200, 150));
  EXPECT_EQ(pFirst->GetZOrder(), 1u);
  EXPECT_EQ(pFirst->GetBackgroundColor(), RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(pFirst->GetBackgroundBorderColor(), RGB(0, 0, 0));
  EXPECT_EQ(pFirst->GetBackgroundImage(), nullptr);
  EXPECT_EQ(pFirst->GetDrawOption(), 0u);

  CSkinBackgroundLayerData* pImage = pLayout->GetLayer(2);
  ASSERT_NE(pImage, nullptr);
  EXPECT_NE(pImage->GetBackgroundImage(), nullptr);
  EXPECT_EQ(pImage->GetDrawOption(), 1u);

  EXPECT_EQ(pLayout->GetLayer(3), nullptr) << "a colour without border colour or picture";
  ASSERT_NE(pLayout->GetLayer(4), nullptr) << "both colours, the picture missing";
  EXPECT_EQ(pLayout->GetLayer(4)->GetBackgroundImage(), nullptr);
  EXPECT_EQ(pLayout->GetLayer(5), nullptr) << "an invalid rectangle";
  ASSERT_NE(pLayout->GetLayer(6), nullptr);
  EXPECT_EQ(pLayout->GetLayer(6)->GetDrawOption(), 6u) << "the last option word in the option order";
  EXPECT_EQ(pLayout->GetLayer(7)->GetDrawOption(), 2u);
  ASSERT_NE(pLayout->GetLayer(8), nullptr);
  EXPECT_EQ(pLayout->GetLayer(8)->GetDimension(), CRect(0, 0, 2, 2)) << "a later layer of the same z-order wins";
  EXPECT_EQ(pLayout->GetLayer(9), nullptr);
  EXPECT_EQ(pLayout->GetLayer(0), nullptr) << "a layer without z-order is refused";
}

TEST(SkinLayout, ControlsGetARuleOnlyWhenAllFourSidesAreGiven)
{
  std::string body =
      "<CONTROL id=\"1001\" rect=\"10,20,110,40\">" + Resizers(kAllSides, 4) + "</CONTROL>"
      "<CONTROL id=\"1002\" rect=\"10,50,110,70\">" + Resizers(kAllSides, 3) + "</CONTROL>"
      "<CONTROL id=\"1003\" rect=\"1,1,2,2\">"
      "<RESIZER side=\"top\" anchor=\"2\" control_id=\"1001\" sizing=\"4\"/>"
      "<RESIZER side=\"Left\" anchor=\"3\" control_id=\"0\" sizing=\"5\"/>"
      "<RESIZER side=\"RIGHT\" anchor=\"3\" control_id=\"0\" sizing=\"1\"/>"
      "<RESIZER side=\"RIGHT\" anchor=\"1\" control_id=\"1002\" sizing=\"6\"/>"
      "<RESIZER side=\"BOTTOM\" anchor=\"4\" control_id=\"0\" sizing=\"2\"/></CONTROL>";
  const char* badResizers[] = {
      "<RESIZER side=\"MIDDLE\" anchor=\"1\" control_id=\"0\" sizing=\"1\"/>",
      "<RESIZER side=\"LEFT\" anchor=\"5\" control_id=\"0\" sizing=\"1\"/>",
      "<RESIZER side=\"LEFT\" anchor=\"1\" control_id=\"-1\" sizing=\"1\"/>",
      "<RESIZER side=\"LEFT\" anchor=\"1\" control_id=\"0\" sizing=\"0\"/>",
      "<RESIZER side=\"LEFT\" anchor=\"1\" control_id=\"0\" sizing=\"7\"/>",
      "<RESIZER side=\"LEFT\" anchor=\"1\" sizing=\"1\"/>",
  };
  int id = 1010;
  for (const char* bad : badResizers)
    body += "<CONTROL id=\"" + std::to_string(id++) + "\" rect=\"1,1,2,2\">" + Resizers(kAllSides + 1, 3) + bad +
            "</CONTROL>";
  body += "<CONTROL id=\"0\" rect=\"1,1,2,2\"/><CONTROL id=\"1020\" rect=\"1,1,2\"/><CONTROL rect=\"1,1,2,2\"/>"
          "<CONTROL id=\"1001\" rect=\"5,5,6,6\"/>";
  CTempSkin folder(Layout(Dialog(body) + "<CONTROL id=\"1030\" rect=\"1,1,2,2\"/>" +
                          "<LAYER zorder_num=\"1\" rect=\"0,0,1,1\" bg_color=\"000000\" border_color=\"000000\"/>"));
  auto skin = folder.Load();
  CSkinLayoutData* pLayout = skin->GetLayoutData(100);
  ASSERT_NE(pLayout, nullptr);

  // 1001, 1002, 1003, the six with a bad resizer, and 1001 again.
  ASSERT_EQ(pLayout->GetControlCount(), 10u);
  EXPECT_EQ(pLayout->GetControl(10), nullptr);
  EXPECT_EQ(pLayout->GetControl(-1), nullptr);
  EXPECT_EQ(pLayout->GetControl(0)->GetRect(), CRect(10, 20, 110, 40));
  EXPECT_EQ(pLayout->GetControlLayout(1001)->GetRect(), CRect(5, 5, 6, 6)) << "a later control takes the id";
  EXPECT_EQ(pLayout->GetControlLayout(1020), nullptr);
  EXPECT_EQ(pLayout->GetControlLayout(1030), nullptr) << "a control after the dialog's end";
  EXPECT_EQ(pLayout->GetLayer(1), nullptr) << "a layer after the dialog's end";

  EXPECT_EQ(pLayout->GetControl(0)->GetBorderInfo().nID, 1001);
  EXPECT_EQ(pLayout->GetControl(1)->GetBorderInfo().nID, -1) << "three sides only";
  CResizer::CBorderInfo third = pLayout->GetControl(2)->GetBorderInfo();
  EXPECT_EQ(third.nID, 1003);
  EXPECT_EQ(third.top.eType, 2);
  EXPECT_EQ(third.top.ID, 1001);
  EXPECT_EQ(third.top.RelType, 4);
  EXPECT_EQ(third.left.RelType, 5);
  EXPECT_EQ(third.right.ID, 1002) << "a side given twice takes the later values";
  EXPECT_EQ(third.right.RelType, 6);
  EXPECT_EQ(third.bottom.eType, 4);
  for (UINT i = 3; i < 9; ++i)
    EXPECT_EQ(pLayout->GetControl(static_cast<int>(i))->GetBorderInfo().nID, -1) << badResizers[i - 3];

  // The rules the dialog hands to the resizer: the controls with all sides.
  ASSERT_EQ(pLayout->GetBorderInfoCount(), 2u);
  EXPECT_EQ(pLayout->GetControlBorderInfo()[0].nID, 1001);
  EXPECT_EQ(pLayout->GetControlBorderInfo()[1].nID, 1003);
}

TEST(SkinLayout, ARefusedDialogTakesItsChildrenWithIt)
{
  CTempSkin folder(Layout(
      Dialog("<LAYER zorder_num=\"1\" rect=\"0,0,1,1\" bg_color=\"000000\" border_color=\"000000\"/>"
             "<CONTROL id=\"1001\" rect=\"1,1,2,2\"/>",
             "id=\"0\"") +
      Dialog("<CONTROL id=\"1002\" rect=\"1,1,2,2\"/>", "id=\"200\"")));
  auto skin = folder.Load();
  EXPECT_EQ(skin->GetLayoutData(0), nullptr);
  ASSERT_NE(skin->GetLayoutData(200), nullptr);
  EXPECT_EQ(skin->GetLayoutData(200)->GetControlCount(), 1u);
  EXPECT_EQ(skin->GetLayoutData(200)->GetControl(0)->GetControlID(), 1002u);
}
