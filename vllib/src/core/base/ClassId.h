// Run-time class identity without the language's type information: a class's
// identity is the address of its static ClassId function (a window class's is
// its factory), compared by equality; IsKindOf accepts the class's own
// identity and those of its bases.
#pragma once

using TClassId = const void*;

template <class Function>
TClassId ClassIdOf(Function function)
{
    return reinterpret_cast<TClassId>(function);
}

// Declares ClassId, GetClassName and IsKindOf for a class derived from Base.
#define VL_CLASS_IDENTITY(Class, Base)                                                    \
public:                                                                                   \
    static TClassId ClassId() { return ClassIdOf(&Class::ClassId); }                     \
    const char* GetClassName() const override { return #Class; }                          \
    bool IsKindOf(TClassId id) const override { return id == Class::ClassId() || Base::IsKindOf(id); }

// The same for the root of a hierarchy.
#define VL_ROOT_CLASS_IDENTITY(Class)                                                     \
public:                                                                                   \
    static TClassId ClassId() { return ClassIdOf(&Class::ClassId); }                     \
    virtual const char* GetClassName() const { return #Class; }                           \
    virtual bool IsKindOf(TClassId id) const { return id == Class::ClassId(); }

// The object as a T when it is of kind T (or derived), else null.
template <class T, class Object>
T* KindCast(Object* object)
{
    return object && object->IsKindOf(T::ClassId()) ? static_cast<T*>(object) : nullptr;
}
