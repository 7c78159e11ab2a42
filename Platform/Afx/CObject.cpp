// CObject's runtime class, the registry of runtime classes and the checked
// down-casts.
#include "Platform/Afx/CObject.h"
#include <cstring>
#include <mutex>
#include "Platform/Afx/AfxExceptions.h"

namespace {

// Every registered class of every loaded module. Nodes are linked in by
// static objects during module load, so the head is constant-initialised.
std::mutex g_classLock;
AFX_CLASSINIT* g_pFirstClass = nullptr;

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             nullptr};
static const AFX_CLASSINIT _afxInit_CObject(_RUNTIME_CLASS(CObject));

CRuntimeClass* PASCAL CObject::GetThisClass()
{
  return _RUNTIME_CLASS(CObject);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
  return _RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass), m_pNext(nullptr)
{
  std::lock_guard<std::mutex> lock(g_classLock);
  m_pNext = g_pFirstClass;
  g_pFirstClass = this;
}

AFX_CLASSINIT::~AFX_CLASSINIT()
{
  std::lock_guard<std::mutex> lock(g_classLock);
  for (AFX_CLASSINIT** pp = &g_pFirstClass; *pp != nullptr; pp = &(*pp)->m_pNext) {
    if (*pp == this) {
      *pp = m_pNext;
      break;
    }
  }
}

CObject* CRuntimeClass::CreateObject()
{
  if (m_pfnCreateObject == nullptr)
    return nullptr;
  try {
    return m_pfnCreateObject();
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
  for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
    if (p == pBaseClass)
      return TRUE;
  return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
  if (lpszClassName == nullptr)
    return nullptr;
  std::lock_guard<std::mutex> lock(g_classLock);
  for (AFX_CLASSINIT* p = g_pFirstClass; p != nullptr; p = p->m_pNext)
    if (std::strcmp(p->m_pClass->m_lpszClassName, lpszClassName) == 0)
      return p->m_pClass;
  return nullptr;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
  if (lpszClassName == nullptr)
    return nullptr;
  // Class names are identifiers: a name that is not plain ASCII names no class.
  CStringA name;
  for (LPCWSTR p = lpszClassName; *p != 0; ++p) {
    if (*p > 0x7F)
      return nullptr;
    name += static_cast<char>(*p);
  }
  return FromName(name.GetString());
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
  CRuntimeClass* pClass = FromName(lpszClassName);
  return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName)
{
  CRuntimeClass* pClass = FromName(lpszClassName);
  return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
  return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}

CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject)
{
  if (pObject != nullptr && !pObject->IsKindOf(pClass))
    AfxThrowInvalidArgException();
  return pObject;
}
