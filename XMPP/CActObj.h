// Base of the session objects: the way to the layer context, from which
// they reach the configuration, the layer and the kept records.
#pragma once

class CXMPPLayerContext;

class CActObj {
public:
  virtual ~CActObj() = default;
  virtual void SetContext(CXMPPLayerContext* context) { m_pContext = context; }
  virtual CXMPPLayerContext* GetContext() { return m_pContext; }

protected:
  CXMPPLayerContext* m_pContext = nullptr;
};
