// The access-token record (type code 34): the number of web-service tokens
// asked for, or the tokens the server granted, oldest first.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

struct IPekTokens : public IDataContainer {
  virtual void SetTokens(CStringList tokens) = 0;  // changes nothing
  // Appends the token; the count becomes the number held plus one.
  virtual void AddToken(CString token) = 0;
  // The number of tokens held, or the token count when none is held.
  virtual int GetTokenCount() = 0;
  // Lowers the count by one and takes the oldest token (empty when none).
  virtual CString GetToken() = 0;
  virtual void SetTokenCount(int count) = 0;
};
