// The skin sounds: the multimedia commands the manager sends for them, read
// through the class layer's seam instead of played.
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "SeamRecorders.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

std::string Joined(const std::vector<std::string>& commands)
{
  std::string out;
  for (const std::string& c : commands)
    out += (out.empty() ? "" : " | ") + c;
  return out;
}

// A skins folder with one skin whose sounds are the given files.
class CSoundSkins {
public:
  explicit CSoundSkins(const std::string& sounds)
  {
    ::mkdir((m_temp.Unix() + "/skin").c_str(), 0755);
    tavuro_test::WriteTextFile(m_temp.Unix() + "/skin/skin.xml",
                               SkinXml("<SOUNDS>" + sounds + "</SOUNDS>", "name=\"Sounds\""));
    tavuro_test::CopyFixtureFile("Solid", "recv.wav", m_temp.Unix() + "/skin");
    tavuro_test::CopyFixtureFile("Solid", "send.mp3", m_temp.Unix() + "/skin");
    // A WAV file under another extension, and the other way round.
    tavuro_test::CopyFixtureFile("Solid", "recv.wav", m_temp.Unix());
    ::rename((m_temp.Unix() + "/recv.wav").c_str(), (m_temp.Unix() + "/skin/wave.mp3").c_str());
    tavuro_test::CopyFixtureFile("Solid", "send.mp3", m_temp.Unix());
    ::rename((m_temp.Unix() + "/send.mp3").c_str(), (m_temp.Unix() + "/skin/mpeg.wav").c_str());
    CSkinManager::Initialize(ToCString(m_temp.Dos()), FALSE, 0);
    CSkinManager::GetInstance()->LoadSkinData();
  }
  ~CSoundSkins() { CSkinManager::Uninitialize(); }
  std::string SkinFolder() const { return tavuro_test::Narrow(tavuro_test::W(m_temp.Dos("skin"))); }

private:
  CTempFolder m_temp;
};

} // namespace

TEST(SkinSound, EachSoundHasItsAliasAndADeviceByTheFilesKind)
{
  struct Case {
    const char* what;
    const char* sounds;
    SKINSOUND sound;
    const char* file;
    const char* device;
  } cases[] = {
      {"a WAV file", "<MESSAGE_RECV_SOUND value=\"recv.wav\"/>", SKINSOUND_RECV, "recv.wav", "waveaudio"},
      {"an MP3 file", "<SEND_SOUND value=\"send.mp3\"/>", SKINSOUND_SEND, "send.mp3", "mpegvideo"},
      {"WAV content under another name", "<SEND_SOUND value=\"wave.mp3\"/>", SKINSOUND_SEND, "wave.mp3", "waveaudio"},
      {"other content named .wav", "<MESSAGE_RECV_SOUND value=\"mpeg.wav\"/>", SKINSOUND_RECV, "mpeg.wav",
       "mpegvideo"},
  };
  for (const Case& c : cases) {
    CSoundSkins skins(c.sounds);
    tavuro_test::CMciRecorder mci;
    EXPECT_EQ(CSkinManager::PlaySkinSound(c.sound), 1) << c.what;
    const std::string alias = std::to_string(static_cast<int>(c.sound));
    EXPECT_EQ(Joined(mci.Calls()), "close " + alias + " | open \"" + skins.SkinFolder() + "\\" + c.file +
                                       "\" type " + c.device + " alias " + alias + " | play " + alias)
        << c.what;
  }
}

TEST(SkinSound, NothingIsSentWithoutASoundToPlay)
{
  CSoundSkins skins("<MESSAGE_RECV_SOUND value=\"recv.wav\"/><SEND_SOUND value=\"missing.wav\"/>");
  tavuro_test::CMciRecorder mci;
  EXPECT_EQ(CSkinManager::PlaySkinSound(static_cast<SKINSOUND>(3)), 0) << "no such sound";
  EXPECT_EQ(CSkinManager::PlaySkinSound(static_cast<SKINSOUND>(0)), 0);
  EXPECT_EQ(CSkinManager::PlaySkinSound(SKINSOUND_SEND), 0) << "the skin's file is missing";
  EXPECT_TRUE(mci.Calls().empty()) << Joined(mci.Calls());
}

TEST(SkinSound, ErrorsOfTheCommandsAreIgnored)
{
  CSoundSkins skins("<MESSAGE_RECV_SOUND value=\"recv.wav\"/>");
  tavuro_test::CMciRecorder mci(277);
  EXPECT_EQ(CSkinManager::PlaySkinSound(SKINSOUND_RECV), 1);
  EXPECT_EQ(mci.Calls().size(), 3u);
}

TEST(SkinSound, TheManagerClosesEveryAliasWhenItGoes)
{
  tavuro_test::CMciRecorder mci;
  {
    CSoundSkins skins("<MESSAGE_RECV_SOUND value=\"recv.wav\"/>");
  }
  EXPECT_EQ(Joined(mci.Calls()), "close 0 | close 1 | close 2");
  EXPECT_EQ(CSkinManager::PlaySkinSound(SKINSOUND_RECV), 0) << "no manager";
  EXPECT_EQ(mci.Calls().size(), 3u);
}
