// CObject and CRuntimeClass: the root of the class library's objects and the
// run-time type information behind IsKindOf, RUNTIME_CLASS and dynamic
// creation. Class names are narrow, as the class library keeps them.
#pragma once
#include <windows.h>
#include "Platform/Afx/AfxModuleLink.h"

class CObject;

// One per class that declares DECLARE_DYNAMIC or DECLARE_DYNCREATE. The
// objects are constant; the list of known classes (for FromName) is kept
// apart from them by AFX_CLASSINIT.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (PASCAL* m_pfnCreateObject)();  // null when not dynamically creatable
  CRuntimeClass* m_pBaseClass;              // null for CObject

  // A new object of this class, or null when the class cannot be created
  // dynamically (or memory runs out).
  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // A registered class by its name (exact, case-sensitive), or null.
  static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
  static CRuntimeClass* PASCAL FromName(LPCWSTR lpszClassName);
  static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
  static CObject* PASCAL CreateObject(LPCWSTR lpszClassName);
};

// Registers a runtime class while its module is loaded, so FromName finds
// classes of every module of the process; a module that unloads takes its
// classes out again.
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;

  CRuntimeClass* m_pClass;
  AFX_CLASSINIT* m_pNext;
};

class CObject {
public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  virtual void AssertValid() const {}

  static const CRuntimeClass classCObject;
  static CRuntimeClass* PASCAL GetThisClass();

protected:
  CObject() = default;

private:
  // Objects of the class library are not copied unless a class says so.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

#define _RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                \
public:                                            \
  static const CRuntimeClass class##class_name;    \
  static CRuntimeClass* PASCAL GetThisClass();     \
  virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* PASCAL CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                  \
  const CRuntimeClass class_name::class##class_name = {                                       \
      #class_name, static_cast<int>(sizeof(class class_name)), wSchema, pfnNew,               \
      _RUNTIME_CLASS(base_class_name)};                                                        \
  CRuntimeClass* PASCAL class_name::GetThisClass() { return _RUNTIME_CLASS(class_name); }     \
  CRuntimeClass* class_name::GetRuntimeClass() const { return _RUNTIME_CLASS(class_name); }   \
  static const AFX_CLASSINIT _afxInit_##class_name(_RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                  \
  CObject* PASCAL class_name::CreateObject() { return new class_name; }   \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// Down-casts checked against the runtime class: DYNAMIC_DOWNCAST gives null
// for an object of another class, STATIC_DOWNCAST throws the invalid-argument
// exception for one (both accept null).
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);

#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))
