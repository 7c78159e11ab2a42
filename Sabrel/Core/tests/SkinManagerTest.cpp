// The skin manager: finding skins, selecting and loading them, and handing
// every change to the registered objects in the right order and number.
#include <algorithm>
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

// A skins folder with one sub-folder per (folder, skin name) pair.
class CSkinsFolder {
public:
  CSkinsFolder(std::initializer_list<std::pair<const char*, const char*>> skins, const std::string& body = "")
  {
    for (const auto& skin : skins)
      Add(skin.first, skin.second, body);
  }
  void Add(const std::string& folder, const std::string& name, const std::string& body = "") const
  {
    ::mkdir((m_temp.Unix() + "/" + folder).c_str(), 0755);
    tavuro_test::WriteTextFile(m_temp.Unix() + "/" + folder + "/skin.xml",
                               SkinXml("<WINDOW><SHOWCAPTION_NUM value=\"1\"/></WINDOW>" + body,
                                       "name=\"" + name + "\""));
  }
  std::string Unix() const { return m_temp.Unix(); }
  CString Folder(bool trailingBackslash = true) const
  {
    CString folder = ToCString(m_temp.Dos());
    return trailingBackslash ? folder + L"\\" : folder;
  }

private:
  CTempFolder m_temp;
};

class SkinManager : public testing::Test {
protected:
  void TearDown() override { CSkinManager::Uninitialize(); }

  CSkinManager* Start(const CString& folder)
  {
    CSkinManager::Initialize(folder, FALSE, 0);
    return CSkinManager::GetInstance();
  }

  std::vector<std::string> Names(CSkinManager* pManager)
  {
    CStringArray names;
    pManager->GetSkinNames(&names);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
      out.push_back(Narrow(names[i]));
    std::sort(out.begin(), out.end());
    return out;
  }
};

} // namespace

TEST_F(SkinManager, ScansTheSubFoldersThatHoldASkin)
{
  CSkinsFolder skins({{"b-folder", "Beta"}, {"a-folder", "Alpha"}});
  ::mkdir((skins.Unix() + "/empty").c_str(), 0755);
  tavuro_test::WriteTextFile(skins.Unix() + "/loose.xml", "<SKIN name=\"Loose\"/>");
  ::mkdir((skins.Unix() + "/nested").c_str(), 0755);
  ::mkdir((skins.Unix() + "/nested/inner").c_str(), 0755);
  tavuro_test::WriteTextFile(skins.Unix() + "/nested/inner/skin.xml", "<SKIN name=\"Inner\"/>");

  for (bool trailing : {true, false}) {
    CSkinManager* pManager = Start(skins.Folder(trailing));
    EXPECT_EQ(pManager->LoadSkinData(), 2) << trailing;
    EXPECT_EQ(Names(pManager), (std::vector<std::string>{"Alpha", "Beta"}));
    // The first folder in name order is current, and read whole.
    ASSERT_NE(pManager->GetSkinData(), nullptr);
    EXPECT_EQ(Narrow(pManager->GetSkinData()->GetSkinName()), "Alpha");
    EXPECT_EQ(pManager->GetSkinData()->IsLoaded(), 1);
    EXPECT_EQ(pManager->GetSkinData(CString(L"Alpha")), nullptr) << "a loaded skin";
    ASSERT_NE(pManager->GetSkinData(CString(L"Beta")), nullptr) << "a header-only skin";
    EXPECT_EQ(pManager->GetSkinData(CString(L"Beta"))->IsLoaded(), 0);
    EXPECT_EQ(pManager->GetSkinData(CString(L"Gamma")), nullptr);
    CSkinManager::Uninitialize();
  }
}

TEST_F(SkinManager, TheLaterOfTwoSkinsWithOneNameWins)
{
  CSkinsFolder skins({{"one", "Same"}, {"two", "Same"}});
  CSkinManager* pManager = Start(skins.Folder());
  EXPECT_EQ(pManager->LoadSkinData(), 2) << "both are counted";
  EXPECT_EQ(Names(pManager), (std::vector<std::string>{"Same"}));
  ASSERT_NE(pManager->GetSkinData(), nullptr);
  EXPECT_EQ(Narrow(pManager->GetSkinData()->GetSkinPath()), Narrow(skins.Folder() + L"two"));
}

TEST_F(SkinManager, WithoutSkinsNothingIsCurrent)
{
  CEventLog log;
  CFakeSkinnable object("a", &log);
  for (const char* what : {"empty", "missing"}) {
    CTempFolder empty;
    CSkinManager* pManager = Start(std::string(what) == "empty" ? ToCString(empty.Dos()) : CString(L"Z:\\no\\such"));
    EXPECT_EQ(pManager->LoadSkinData(), 0) << what;
    EXPECT_EQ(pManager->GetSkinData(), nullptr);
    EXPECT_EQ(pManager->RegisterSkinObject(&object), 0);
    EXPECT_EQ(object.m_updates, 0);
    EXPECT_EQ(CSkinManager::PlaySkinSound(SKINSOUND_RECV), 0);
    pManager->UnRegisterSkinObject(&object);
    CSkinManager::Uninitialize();
  }
  EXPECT_EQ(CSkinManager::GetInstance(), nullptr);
  EXPECT_EQ(CSkinManager::PlaySkinSound(SKINSOUND_RECV), 0) << "no manager";
}

TEST_F(SkinManager, ChangesReachEveryObjectOnceMostRecentFirst)
{
  CSkinsFolder skins({{"a", "Alpha"}, {"b", "Beta"}});
  CSkinManager* pManager = Start(skins.Folder());
  pManager->LoadSkinData();
  CEventLog log;
  CFakeSkinnable first("first", &log);
  CFakeSkinnable second("second", &log);
  CFakeSkinnable third("third", &log);
  EXPECT_EQ(pManager->RegisterSkinObject(&first), 1);
  EXPECT_EQ(pManager->RegisterSkinObject(&second), 1);
  EXPECT_EQ(pManager->RegisterSkinObject(&third), 1);
  EXPECT_EQ(pManager->RegisterSkinObject(nullptr), 0);
  EXPECT_EQ(log.Joined(), "first:Alpha second:Alpha third:Alpha") << "each gets the skin at registration";

  log.events.clear();
  pManager->SelectSkin(L"Alpha");
  EXPECT_EQ(log.Joined(), "") << "selecting the current skin again";
  pManager->SelectSkin(L"Nobody");
  EXPECT_EQ(log.Joined(), "");
  EXPECT_EQ(Narrow(pManager->GetSkinData()->GetSkinName()), "Alpha");

  pManager->SelectSkin(L"Beta");
  EXPECT_EQ(log.Joined(), "third:Beta second:Beta first:Beta");
  EXPECT_EQ(pManager->GetSkinData()->IsLoaded(), 1);

  // Back and forth: each skin is read once and kept.
  CSkinData* pBeta = pManager->GetSkinData();
  pManager->SelectSkin(L"Alpha");
  pManager->SelectSkin(L"Beta");
  EXPECT_EQ(pManager->GetSkinData(), pBeta);

  log.events.clear();
  EXPECT_EQ(pManager->UnRegisterSkinObject(&second), 0);
  EXPECT_EQ(pManager->UnRegisterSkinObject(&second), 0) << "not registered any more";
  EXPECT_EQ(pManager->UnRegisterSkinObject(nullptr), 0);
  pManager->RegisterSkinObject(&first);  // now twice
  log.events.clear();
  pManager->SelectSkin(L"Alpha");
  EXPECT_EQ(log.Joined(), "first:Alpha third:Alpha first:Alpha");
  pManager->UnRegisterSkinObject(&first);
  pManager->UnRegisterSkinObject(&first);
  pManager->UnRegisterSkinObject(&third);
}

TEST_F(SkinManager, ObjectsMayUnregisterThemselvesOrOthersWhileNotified)
{
  CSkinsFolder skins({{"a", "Alpha"}, {"b", "Beta"}});
  CSkinManager* pManager = Start(skins.Folder());
  pManager->LoadSkinData();
  CEventLog log;
  auto a = std::make_unique<CFakeSkinnable>("a", &log);
  auto b = std::make_unique<CFakeSkinnable>("b", &log);
  auto c = std::make_unique<CFakeSkinnable>("c", &log);
  CFakeSkinnable late("late", &log);
  pManager->RegisterSkinObject(a.get());
  pManager->RegisterSkinObject(b.get());
  pManager->RegisterSkinObject(c.get());
  // c runs first: it removes b (the next one) and itself and registers
  // another object; b is then destroyed, as a window that goes would be.
  c->m_onUpdate = [&] {
    pManager->UnRegisterSkinObject(b.get());
    pManager->UnRegisterSkinObject(c.get());
    pManager->RegisterSkinObject(&late);
    b.reset();
  };
  log.events.clear();
  pManager->SelectSkin(L"Beta");
  EXPECT_EQ(log.Joined(), "c:Beta late:Beta a:Beta") << "late got the skin at registration";

  c->m_onUpdate = nullptr;
  log.events.clear();
  pManager->SelectSkin(L"Alpha");
  EXPECT_EQ(log.Joined(), "late:Alpha a:Alpha");
  pManager->UnRegisterSkinObject(&late);
  pManager->UnRegisterSkinObject(a.get());
}

TEST_F(SkinManager, LoadSkinReadsTheFoldersAnewAndMakesTheSkinCurrent)
{
  CSkinsFolder skins({{"a", "Alpha"}, {"b", "Beta"}});
  CSkinManager* pManager = Start(skins.Folder());
  pManager->LoadSkinData();
  CEventLog log;
  CFakeSkinnable object("o", &log);
  pManager->RegisterSkinObject(&object);
  CSkinData* pAlpha = pManager->GetSkinData();

  EXPECT_EQ(pManager->LoadSkin(L"Alpha"), 0) << "the current skin";
  EXPECT_EQ(pManager->LoadSkin(L"Nobody"), 0);
  skins.Add("c", "Gamma");
  log.events.clear();
  EXPECT_EQ(pManager->LoadSkin(L"gamma"), 1) << "any case";
  EXPECT_EQ(log.Joined(), "o:Gamma");
  EXPECT_EQ(Narrow(pManager->GetSkinData()->GetSkinName()), "Gamma");
  EXPECT_EQ(pManager->GetSkinData()->IsLoaded(), 1);
  EXPECT_EQ(object.m_pLastSkin, pManager->GetSkinData());

  // Alpha left the table for a fresh copy of its folder: selecting it again
  // reads it anew and is a change the objects hear of.
  ASSERT_NE(pManager->GetSkinData(CString(L"Alpha")), nullptr);
  EXPECT_NE(pManager->GetSkinData(CString(L"Alpha")), pAlpha);
  log.events.clear();
  pManager->SelectSkin(L"Alpha");
  EXPECT_EQ(log.Joined(), "o:Alpha");
  EXPECT_EQ(Narrow(pManager->GetSkinData()->GetSkinName()), "Alpha");
  EXPECT_EQ(pManager->LoadSkin(L"Gamma"), 1) << "the previous skin can be loaded again";
  pManager->UnRegisterSkinObject(&object);
}

TEST_F(SkinManager, InitializeMakesOneManagerAndUninitializeEndsIt)
{
  CSkinsFolder skins({{"a", "Alpha"}});
  CSkinManager::Initialize(skins.Folder(), FALSE, 0);
  CSkinManager* pFirst = CSkinManager::GetInstance();
  ASSERT_NE(pFirst, nullptr);
  CSkinManager::Initialize(L"Z:\\elsewhere\\", FALSE, 7);
  EXPECT_EQ(CSkinManager::GetInstance(), pFirst);
  EXPECT_EQ(pFirst->LoadSkinData(), 1) << "the first folder stays";
  pFirst->SetSkinPath(L"Z:\\elsewhere\\");
  EXPECT_EQ(Narrow(pFirst->GetSkinData()->GetSkinName()), "Alpha") << "nothing is rescanned";
  CSkinManager::Uninitialize();
  EXPECT_EQ(CSkinManager::GetInstance(), nullptr);
  CSkinManager::Uninitialize();
}
