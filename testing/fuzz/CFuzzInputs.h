// The inputs of the parser fuzz program, one factory per reader that
// exists (each defined in the input's own file).
#pragma once
#include "CFuzzInput.h"

namespace tavuro_fuzz {

CFuzzInput* NewSkinXmlFuzz();
CFuzzInput* NewLanguageXmlFuzz();
CFuzzInput* NewSystemMessagesFuzz();
CFuzzInput* NewSettingsFileFuzz();
CFuzzInput* NewWsIniFuzz();
CFuzzInput* NewUiIniFuzz();
CFuzzInput* NewBrandXmlFuzz();
CFuzzInput* NewJsonReplyFuzz();
CFuzzInput* NewHttpFramingFuzz();
CFuzzInput* NewWinInetReplyFuzz();
CFuzzInput* NewXmppStanzaFuzz();
CFuzzInput* NewComboHistoryFuzz();
CFuzzInput* NewXhtmlStaticFuzz();
CFuzzInput* NewGifFuzz();
CFuzzInput* NewPageEventFuzz();

} // namespace tavuro_fuzz
