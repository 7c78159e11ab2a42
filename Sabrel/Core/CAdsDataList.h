// The ads of a banner, in the order they were added.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CAdsData.h"

class CAdsDataList : public CList<CAdsData*, CAdsData*> {};
