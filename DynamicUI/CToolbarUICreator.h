// The creator of plug-in toolbar items for one location: each element
// becomes an image button of every registered skinned toolbar (its image a
// strip of four state cells of the toolbar's button size, or one cell for
// every state when the strip is narrower), or, for chat toolbars
// (PUL_CHAT_TOOLBAR) and elements of control type 1, a voice-call strip
// whose images come from the skin. A container's handler is one of its
// toolbar's handlers from registration to unregistration.
//
// The library holds one process-wide creator for the chat windows'
// toolbars (GetChatToolbarCreator), made when the library loads and freed
// when it is unloaded: a chat window registers its toolbar's container when
// it opens and unregisters it in its OnDestroy. UI thread only.
#pragma once
#include "DynamicUI/CToolbarHandler.h"
#include "DynamicUI/CUICreator.h"
#include "Sabrel/Controls/CSkinnableToolbar.h"

extern template class CUICreator<CSkinnableToolbar, CToolbarHandler>;

class CToolbarUICreator : public CUICreator<CSkinnableToolbar, CToolbarHandler> {
public:
  explicit CToolbarUICreator(PluginUILocation location);
  ~CToolbarUICreator() override;

  // The process-wide creator of location PUL_CHAT_TOOLBAR; null only while
  // the library is not loaded.
  static CToolbarUICreator* GetChatToolbarCreator();
  // The library's entry point makes and frees it.
  static void CreateChatToolbarCreator();
  static void DestroyChatToolbarCreator();

protected:
  int OnAddUIElement(Container* container, IPluginUIElement* element) override;
  int OnDeleteUIElement(Container* container, IPluginUIElement* element) override;
  int OnShowUIElement(Container* container, IPluginUIElement* element, int show, CString key) override;
  int OnChangeUIElementState(Container* container, IPluginUIElement* element, DWORD state, CString key) override;
  int OnEnableUIElement(Container* container, IPluginUIElement* element, int enable, CString key) override;
  int OnRegisterControl(Container* container) override;
  int OnUnregisterControl(Container* container) override;

private:
  // The container's toolbar while its window exists, else null.
  static CSkinnableToolbar* LiveToolbar(Container* container);
  // The toolbar item of the element in the container's toolbar; 0 for none.
  UINT ItemIdOf(Container* container, IPluginUIElement* element);
  int AddButton(CSkinnableToolbar* toolbar, IPluginUIElement* element);
  int AddVoiceCallStrip(CSkinnableToolbar* toolbar, IPluginUIElement* element);
};
