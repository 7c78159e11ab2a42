// Reading skin.xml as a whole: header against full reads, smileys and
// avatars, unloading, and files that are missing, damaged or hostile.
#include <chrono>
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

TEST(SkinFile, TheHeaderComesFromTheRootsAttributes)
{
  CTempSkin folder(SkinXml("", "name=\"Blue Sky\" author=\"A. Painter\" copyright=\"(c) 2024\" version=\"2.1\" "
                               "display_name=\"Blue sky\" display_image=\"preview.png\" category=\"Calm\""));
  auto skin = folder.Load(0);
  EXPECT_EQ(Narrow(skin->GetSkinName()), "Blue Sky");
  EXPECT_EQ(Narrow(skin->GetAuthor()), "A. Painter");
  EXPECT_EQ(Narrow(skin->GetCopyright()), "(c) 2024");
  EXPECT_EQ(Narrow(skin->GetVersion()), "2.1");
  EXPECT_EQ(Narrow(skin->GetDisplayName()), "Blue sky");
  EXPECT_EQ(Narrow(skin->GetSkinCategory()), "Calm");
  EXPECT_EQ(Narrow(skin->GetSkinPath()), Narrow(folder.Folder()));
  EXPECT_EQ(Narrow(skin->GetDisplayImage()), "file:\\" + Narrow(folder.Folder()) + "\\preview.png");

  CTempSkin nameless(SkinXml("", "author=\"x\""));
  EXPECT_EQ(Narrow(nameless.Load(0)->GetSkinName()), "");
}

TEST(SkinFile, AHeaderReadStopsAtTheRootAndStoresNothing)
{
  // In a full read, any element of the SKIN section replaces header fields;
  // a header read never gets that far.
  std::string body = "<INFO name=\"Later\"/><WINDOW><BG_COLOR value=\"010203\"/></WINDOW>";
  std::string filler = "<MESSAGE><CSS_BODY_TEXT value=\"" + std::string(1000, 'x') + "\"/></MESSAGE>\n";
  for (int i = 0; i < 1000; ++i)
    body += filler;  // a file of about a megabyte
  CTempSkin folder(SkinXml(body, "name=\"First\""));
  auto skin = folder.Load(0);
  EXPECT_EQ(Narrow(skin->GetSkinName()), "First");
  EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "null");
  EXPECT_EQ(StoredValue(*skin, MESSAGE_CSS_BODY_TEXT), "absent");
  EXPECT_EQ(skin->IsLoaded(), 0);

  skin->Load(1);
  EXPECT_EQ(Narrow(skin->GetSkinName()), "Later");
  EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "010203");
  EXPECT_EQ(skin->IsLoaded(), 1);
}

TEST(SkinFile, AHeaderReadOfAnotherRootStoresNothingEither)
{
  CTempSkin folder("<WINDOW name=\"x\"><BG_COLOR value=\"010203\"/></WINDOW>");
  auto skin = folder.Load(0);
  EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "null");
  EXPECT_EQ(skin->IsLoaded(), 0);
  EXPECT_EQ(Narrow(skin->GetSkinName()), "");
}

TEST(SkinFile, SmileysAndAvatarsKeepTheirFilesFullPaths)
{
  CTempSkin folder(SkinXml("<SMILEYS><ICON tag=\":)\" image=\"smile.png\"/><ICON tag=\":(\"/>"
                           "<FACE tag=\";)\" image=\"wink.png\"/></SMILEYS>"
                           "<AVATARSET><AVATAR tag=\"cat\" src=\"avatars\\cat.png\"/><AVATAR src=\"dog.png\"/>"
                           "</AVATARSET>"));
  auto skin = folder.Load();
  CString value;
  EXPECT_TRUE(skin->GetSmileysMap()->Lookup(L":)", value));
  EXPECT_EQ(Narrow(value), Narrow(folder.Folder() + L"\\smile.png"));
  EXPECT_EQ(skin->GetSmileysMap()->GetCount(), 1) << "an ICON without image and another element add nothing";
  EXPECT_TRUE(skin->GetAvatarMap()->Lookup(L"cat", value));
  EXPECT_EQ(Narrow(value), Narrow(folder.Folder() + L"\\avatars\\cat.png"));
  EXPECT_EQ(skin->GetAvatarMap()->GetCount(), 1);
}

TEST(SkinFile, UnloadFreesValuesAndLayoutsButKeepsTheRest)
{
  CTempSkin folder(SkinXml("<WINDOW><BG_COLOR value=\"010203\"/><IMAGE value=\"premultiply.png\"/></WINDOW>"
                           "<SMILEYS><ICON tag=\":)\" image=\"smile.png\"/></SMILEYS>"
                           "<LAYOUT><DIALOG id=\"7\" max_size=\"10x10\" min_size=\"1x1\"/></LAYOUT>",
                           "name=\"Kept\""));
  folder.Copy({"premultiply.png"});
  auto skin = folder.Load();
  HBITMAP hImage = *skin->GetImage(WINDOW_IMAGE, nullptr);
  ASSERT_TRUE(CSkinData::IsAlphaBitmap(hImage));
  ASSERT_NE(skin->GetLayoutData(7), nullptr);

  skin->Unload();
  COLORREF fallback = 0;
  EXPECT_EQ(skin->GetColor(WINDOW_BG_COLOR, &fallback), &fallback) << "keys are gone, registered ones too";
  EXPECT_EQ(skin->GetLayoutData(7), nullptr);
  EXPECT_EQ(::GetObjectType(hImage), 0u) << "the bitmap is deleted";
  EXPECT_FALSE(CSkinData::IsAlphaBitmap(hImage)) << "a later bitmap with that handle is not an alpha one";
  EXPECT_EQ(Narrow(skin->GetSkinName()), "Kept");
  EXPECT_EQ(skin->GetSmileysMap()->GetCount(), 1);
  EXPECT_EQ(skin->IsLoaded(), 1);
}

TEST(SkinFile, ASecondFullReadStoresTheFilesValuesAgain)
{
  CTempSkin folder(SkinXml("<WINDOW><BG_COLOR value=\"010203\"/></WINDOW>"));
  auto skin = folder.Load();
  folder.WriteXml(SkinXml("<WINDOW><BG_COLOR value=\"040506\"/></WINDOW>"));
  skin->Load(1);
  EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "040506");
}

TEST(SkinFile, FoldersWhoseNamesAreNotPlainAddressesLoad)
{
  for (const char* name : {"with#hash", "with space", "percent%20twenty", "\xc3\xbc" "ber"}) {
    CTempSkin folder(SkinXml("<WINDOW><BG_COLOR value=\"0A0B0C\"/></WINDOW>"), name);
    EXPECT_EQ(StoredValue(*folder.Load(), WINDOW_BG_COLOR), "0A0B0C") << name;
  }
}

TEST(SkinFile, TheReaderTakesOtherEncodings)
{
  std::string utf8 = "<?xml version=\"1.0\"?><SKIN name=\"\xc3\x9c\"><WINDOW><BG_COLOR value=\"0A0B0C\"/>"
                     "</WINDOW></SKIN>";
  std::string utf16 = "\xff\xfe";
  CString wide = CString::FromUtf8(utf8.c_str());
  for (int i = 0; i < wide.GetLength(); ++i) {
    utf16 += static_cast<char>(wide[i] & 0xFF);
    utf16 += static_cast<char>(wide[i] >> 8);
  }
  CTempSkin folder(utf16);
  auto skin = folder.Load();
  EXPECT_EQ(Narrow(skin->GetSkinName()), "\xc3\x9c");
  EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "0A0B0C");
}

// Skins are outside input: what a damaged or hostile file holds before its
// damage is kept, the rest stays at the defaults, and nothing hangs.
TEST(SkinFile, DamagedAndHostileFilesLoadWhatTheyCan)
{
  const std::string kept = "<WINDOW><BG_COLOR value=\"010203\"/></WINDOW>";
  std::string deep = "<?xml version=\"1.0\"?><SKIN name=\"deep\">" + kept;
  for (int i = 0; i < 8000; ++i)
    deep += "<BUTTON>";
  // Ten levels of ten references each: 10^10 characters if expanded.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE SKIN [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'k'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i)
      laughs += std::string("&") + static_cast<char>(c - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><SKIN name=\"laughs\">" + kept + "<MESSAGE><CSS_BODY_TEXT value=\"&k;\"/></MESSAGE></SKIN>";
  struct Case {
    const char* what;
    std::string xml;
  };
  const Case cases[] = {
      {"truncated in an attribute", "<?xml version=\"1.0\"?><SKIN name=\"t\">" + kept + "<WINDOW><TRANS_COLOR va"},
      {"truncated in a tag", "<?xml version=\"1.0\"?><SKIN name=\"t\">" + kept + "<LAYOUT><DIALOG id=\"1\" max_"},
      {"nested 8000 deep", deep},
      {"an entity expanding to gigabytes", laughs},
      {"mismatched end tags", "<SKIN name=\"m\">" + kept + "</WINDOW></SKIN>"},
      {"binary garbage after the values", "<SKIN name=\"g\">" + kept + std::string("\x01\x02\xff\xfe\x00", 5)},
      {"an external entity", "<?xml version=\"1.0\"?><!DOCTYPE SKIN [<!ENTITY x SYSTEM \"/dev/zero\">]>"
                             "<SKIN name=\"x\">" + kept + "<MESSAGE>&x;</MESSAGE></SKIN>"},
  };
  for (const Case& c : cases) {
    CTempSkin folder(c.xml);
    auto start = std::chrono::steady_clock::now();
    auto skin = folder.Load();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "010203") << c.what;
    EXPECT_LT(StoredValue(*skin, MESSAGE_CSS_BODY_TEXT).size(), 1000000u) << c.what;
    // Not a timing assertion: a load that hangs fails the whole program by
    // its time-out; this only says which case it was.
    if (seconds > 30)
      ADD_FAILURE() << c.what << " took " << seconds << " s";
  }
}

TEST(SkinFile, AMissingOrEmptyFileLeavesTheSkinEmpty)
{
  CTempSkin missing;
  auto skin = missing.Load();
  EXPECT_EQ(StoredValue(*skin, WINDOW_BG_COLOR), "null");
  EXPECT_EQ(skin->IsLoaded(), 0);
  CTempSkin empty(" ");
  EXPECT_EQ(empty.Load()->IsLoaded(), 0);
  CSkinData nowhere(L"Z:\\no\\such\\folder");
  EXPECT_EQ(nowhere.Load(1), 1);
}

TEST(SkinFile, NamesOfFifosFoldersAndDevicesAreNoPicturesOrSounds)
{
  CTempSkin folder(SkinXml("<BUTTON><IMAGE value=\"pipe\"/><BG_IMAGE value=\"sub\"/><DEFAULT_OK_IMAGE value=\"NUL\"/>"
                           "<DEFAULT_CANCEL_IMAGE value=\"CON\"/><CLICK_SOUND value=\"pipe\"/></BUTTON>"
                           "<SOUNDS><SEND_SOUND value=\"NUL\"/><MESSAGE_RECV_SOUND value=\"sub\"/></SOUNDS>"
                           "<MESSAGE><PIPE_ICON value=\"pipe\"/></MESSAGE>"));
  ASSERT_EQ(::mkfifo((folder.Unix() + "/pipe").c_str(), 0644), 0);
  ::mkdir((folder.Unix() + "/sub").c_str(), 0755);
  auto skin = folder.Load();
  for (const wchar_t* key : {BUTTON_IMAGE, BUTTON_BG_IMAGE, BUTTON_DEFAULT_OK_IMAGE, BUTTON_DEFAULT_CANCEL_IMAGE,
                             BUTTON_CLICK_SOUND, SOUNDS_SEND_SOUND, SOUNDS_MESSAGE_RECV_SOUND})
    EXPECT_EQ(StoredValue(*skin, key), "null") << Narrow(key);
  EXPECT_EQ(StoredValue(*skin, L"MESSAGE_PIPE_ICON"), "absent");
}
