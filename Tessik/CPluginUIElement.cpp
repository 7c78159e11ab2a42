#include "Tessik/CPluginUIElement.h"

int CPluginUIElement::GetDataInterface(tagCONTAINER_DATATYPE code, void** out)
{
  if (code == CDT_PLUGIN_UI_ELEMENT2)
    return AnswerPart(static_cast<IPluginUIElement2*>(this), out);
  return Base::GetDataInterface(code, out);
}

// A resource number becomes the text the platform's resource functions take
// for a numbered resource.
void CPluginUIElement::SetImageId(unsigned short resourceId)
{
  m_image.Format(L"#%u", static_cast<unsigned>(resourceId));
}
