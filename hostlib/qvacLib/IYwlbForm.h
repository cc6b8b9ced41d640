#pragma once

#include <QUuid>

// The interface the host asks of a module window that has a business-category tree. Its slots in
// order: the three of every interface (query another interface of the object, add and release a
// reference), one that answers 0, and one that rebuilds the category tree as when the window is
// shown.
class IYwlbForm {
public:
    static constexpr QUuid IID{0x49ABFB68, 0x728E, 0x467A, 0x95, 0xFF, 0xFA, 0x0C, 0x04, 0x2D, 0xD4, 0xB4};

    virtual int QueryInterface(const QUuid& IID, void** Obj) = 0;
    virtual int _AddRef() = 0;
    virtual int _Release() = 0;
    virtual int GetYwlbState() = 0;
    virtual void RefreshYwlb() = 0;

protected:
    ~IYwlbForm() = default;
};
