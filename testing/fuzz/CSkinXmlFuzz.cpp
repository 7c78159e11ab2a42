// skin.xml through CSkinData: the skin engine's own generator of broken skin
// files (the template that sets something of every kind), and the shipped
// default skin, both with the shared damage on top; each read as the skin
// manager reads a skin (header, then the whole file), walked by every getter
// and drawing function, and unloaded.
#include <sys/stat.h>
#include <cstdlib>
#include <memory>
#include "CFuzzInputs.h"
#include "FixtureSkins.h"
#include "SkinXmlGenerator.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace tavuro_fuzz {

namespace {

class CSkinXmlFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_template = m_temp.Unix() + "/template";
    m_shipped = m_temp.Unix() + "/shipped";
    ::mkdir(m_template.c_str(), 0755);
    ::mkdir((m_template + "/avatars").c_str(), 0755);
    int count = 0;
    const char* const* files = SkinTemplateFiles(count);
    for (int i = 0; i < count; ++i) {
      if (!tavuro_test::CopyFixtureFile("Solid", files[i], m_template)) {
        why = std::string("the fixture skin file ") + files[i] + " is missing";
        return false;
      }
    }
    tavuro_test::WriteTextFile(m_template + "/cut.png", SkinCutPicture());
    std::string shippedSource = tavuro_test::SourceDirUnix() + "/data/Skins/Default";
    if (std::system(("cp -r '" + shippedSource + "' '" + m_shipped + "'").c_str()) != 0) {
      why = "the shipped default skin cannot be copied";
      return false;
    }
    m_shippedXml = ReadFileBytes(m_shipped + "/skin.xml");
    tavuro_test::WriteTextFile(m_template + "/skin.xml", TemplateSkin());
    CSkinData header(Folder(m_template));
    header.Load(0);
    m_registered = SkinRegisteredKeyCount(header);
    m_canvas.reset(new tavuro_test::CMemoryCanvas(64, 32));
    m_dc.Attach(m_canvas->Dc());
    return m_registered > 0 && !m_shippedXml.empty();
  }

  ~CSkinXmlFuzz() override
  {
    if (m_canvas)
      m_dc.Detach();
  }

  std::string Generate(CFuzzRandom& random) override
  {
    // The first byte says which folder the file goes to.
    bool shipped = random.OneIn(4);
    std::string xml;
    if (shipped) {
      xml = m_shippedXml;
      DamageSome(xml, FORMAT_XML, random);
    } else {
      CSkinXmlMutator mutator(random.Next());
      xml = mutator.Mutate(TemplateSkin());
      if (random.OneIn(3))
        DamageSome(xml, FORMAT_XML, random, 2);
    }
    return (shipped ? "S" : "T") + xml;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    const std::string& folder = input[0] == 'S' ? m_shipped : m_template;
    WriteFileBytes(folder + "/skin.xml", input.substr(1));
    CSkinData skin(Folder(folder));
    std::string fault;
    if (skin.Load(0) != 1 || skin.Load(1) != 1)
      fault = "Load did not return 1";
    if (SkinRegisteredKeyCount(skin) < m_registered)
      fault = "the skin lost registered keys";
    CSkinXmlMutator walk(random.Next());
    if (ExerciseSkin(skin, &m_dc, walk) != 0)
      fault = "a resize rule names no control";
    skin.Unload();
    skin.Unload();
    return fault;
  }

private:
  static CString Folder(const std::string& unixPath) { return DosPathOf(unixPath); }

  tavuro_test::CTempFolder m_temp;
  std::string m_template;
  std::string m_shipped;
  std::string m_shippedXml;
  int m_registered = 0;
  std::unique_ptr<tavuro_test::CMemoryCanvas> m_canvas;
  CDC m_dc;
};

} // namespace

CFuzzInput* NewSkinXmlFuzz()
{
  return new CSkinXmlFuzz;
}

} // namespace tavuro_fuzz
