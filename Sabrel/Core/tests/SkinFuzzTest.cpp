// A seeded run of a few hundred broken skin.xml files through the store,
// the getters, the drawing functions and the manager: none may crash, hang
// or lose the registered keys.
#include <sys/stat.h>
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "SkinXmlGenerator.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

using tavuro_fuzz::CSkinXmlMutator;
using tavuro_fuzz::SkinRegisteredKeyCount;
using tavuro_fuzz::TemplateSkin;

TEST(SkinFuzz, BrokenSkinFilesLoadWhatTheyCanAndNothingElse)
{
  CTempSkin folder;
  folder.Copy({"nine.bmp", "hslice.bmp", "halpha.png", "opaque.png", "notanimage.png", "recv.wav", "check.ico",
               "smile.png", "preview.png"});
  ::mkdir((folder.Unix() + "/avatars").c_str(), 0755);
  // A picture whose header claims 20000 x 20000 pixels.
  folder.WriteFile("cut.png", tavuro_fuzz::SkinCutPicture());
  const std::string base = TemplateSkin();
  const int registered = SkinRegisteredKeyCount(*folder.Load(0));
  ASSERT_EQ(registered, 341);

  CSkinXmlMutator random(20240517u);
  CMemoryCanvas canvas(64, 32);
  const int kCases = 300;
  int withValues = 0;
  for (int i = 0; i < kCases; ++i) {
    std::string xml = random.Mutate(base);
    folder.WriteXml(xml);
    CSkinData skin(folder.Folder());
    EXPECT_EQ(skin.Load(0), 1);
    EXPECT_EQ(skin.Load(1), 1);
    EXPECT_GE(SkinRegisteredKeyCount(skin), registered) << "case " << i << " lost registered keys";
    withValues += skin.IsLoaded();
    EXPECT_EQ(tavuro_fuzz::ExerciseSkin(skin, canvas.DC(), random), 0)
      << "case " << i << ": a resize rule without its control";
    skin.Unload();
    skin.Unload();
    if (HasFailure()) {
      ADD_FAILURE() << "first failing case " << i << ":\n" << xml.substr(0, 2000);
      break;
    }
  }
  // The damage leaves most files partly readable, so the run reaches the
  // values and not only the reader's errors.
  EXPECT_GT(withValues, kCases / 2) << withValues;
}

TEST(SkinFuzz, TheManagerSurvivesAFolderOfBrokenSkins)
{
  CTempFolder skins;
  CSkinXmlMutator random(77u);
  const std::string base = TemplateSkin();
  for (int i = 0; i < 40; ++i) {
    std::string folder = skins.Unix() + "/skin" + std::to_string(i);
    ::mkdir(folder.c_str(), 0755);
    std::string xml = random.Mutate(base);
    // Some keep a name of their own, some share one, some lose it.
    size_t name = xml.find("name=\"Fuzz\"");
    if (name != std::string::npos && i % 3 != 0)
      xml.replace(name, 11, "name=\"Fuzz" + std::to_string(i % 7) + "\"");
    tavuro_test::WriteTextFile(folder + "/skin.xml", xml);
    tavuro_test::CopyFixtureFile("Solid", "hslice.bmp", folder);
  }
  CSkinManager::Initialize(ToCString(skins.Dos()), FALSE, 0);
  CSkinManager* pManager = CSkinManager::GetInstance();
  ASSERT_NE(pManager, nullptr);
  EXPECT_EQ(pManager->LoadSkinData(), 40);
  CEventLog log;
  CFakeSkinnable object("o", &log);
  pManager->RegisterSkinObject(&object);
  CStringArray names;
  pManager->GetSkinNames(&names);
  for (int round = 0; round < 2; ++round)
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      pManager->SelectSkin(names[i]);
      EXPECT_EQ(object.m_pLastSkin, pManager->GetSkinData());
    }
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    pManager->LoadSkin(names[i]);
  EXPECT_EQ(object.m_pLastSkin, pManager->GetSkinData());
  pManager->UnRegisterSkinObject(&object);
  CSkinManager::Uninitialize();
}
