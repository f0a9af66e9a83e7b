// TParticleFunction: a node of the particle-function language. Scripts build
// expressions over particle members, constants and built-in functions; they
// are compiled into streams of these nodes in postfix order, and each node
// takes its arguments from the top of the evaluation stack and pushes its
// result in their place. Game code derives its own nodes and publishes them
// to scripts as external values.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/TString.h"
#include "core/particles/ParticleEval.h"

#include <cstdint>

class TParticleFunction;
using TParticleFactory = TParticleFunction* (*)();

class TParticleFunction {
public:
    virtual const char* GetClassName() const { return "TParticleFunction"; }
    // A class's identity is the address of its factory.
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual ~TParticleFunction() = default;
    virtual void Prepare() {}
    // The width the node will produce from its arguments' compile-time widths.
    virtual uint8_t GetResultWidth(uint8_t argCount, const uint8_t* argWidths) const = 0;
    // False when the arguments do not fit (count or width) or an index is
    // out of range: the stream then stops for this particle.
    virtual bool Evaluate(TParticleContext& context, TParticleEvalFrame& frame) = 0;

    // The abstract factory standing for the base class: it makes no node.
    static TParticleFunction* ClassFactory() { return nullptr; }
    static TClassId ClassId() { return ClassIdOf(&TParticleFunction::ClassFactory); }

    // The script name of an external value (empty for compiled nodes).
    TString mName;
};

// Declares a node class's factory, class name and kind test.
#define VL_PARTICLE_NODE(Class)                                                               \
public:                                                                                       \
    static TParticleFunction* Create() { return new Class(); }                                \
    static TClassId ClassId() { return ClassIdOf(&Class::Create); }                           \
    const char* GetClassName() const override { return #Class; }                              \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
