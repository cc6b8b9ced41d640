#pragma once

#include "vcl/VclTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

// String lists as the platform has them: the abstract TStrings that controls expose for their
// items (combo items and values, grid pick and key lists) and TStringList, a list of its own.
//
// BeginUpdate/EndUpdate nest; a list that repaints or re-indexes on changes does it once, when
// the outer EndUpdate closes (SetUpdateState(false)), not for each change in between.
class TStrings : public QObject {
public:
    ~TStrings() override;

    virtual int Count() const = 0;
    // Out of range raises EStringListError, as every indexed access below.
    virtual QString Strings(int Index) const = 0;
    virtual void Put(int Index, const QString& S) = 0;
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    // Appends; returns the new entry's index.
    virtual int Add(const QString& S);
    // The first entry equal to S ignoring case, as the platform's lists compare; -1 for none.
    virtual int IndexOf(const QString& S) const;
    void AddStrings(const QStringList& Strings);
    // Replace the content (one update).
    void Assign(const QStringList& Strings);
    void Assign(const TStrings& Source);
    QStringList ToStringList() const;
    // The entries separated by ","; setting it splits at "," (empty entries kept).
    QString CommaText() const;
    void SetCommaText(const QString& Value);
    // The entries, each followed by a line break; setting it splits at CR LF, LF or CR (a final
    // line break makes no empty entry).
    virtual QString Text() const;
    virtual void SetText(const QString& Value);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

protected:
    TStrings() = default;
    // Called with true when the first BeginUpdate opens and false when the last EndUpdate closes.
    virtual void SetUpdateState(bool Updating);
    void CheckIndex(int Index, int Limit) const;

private:
    int m_updateCount = 0;
};

// Raised for an index out of range.
class EStringListError : public EVclError {
public:
    using EVclError::EVclError;
};

// A string list of its own. OnChange runs after every change made outside an update, and once
// when the outer EndUpdate closes an update in which something changed.
class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& Strings)
        : m_items(Strings) {}

    int Count() const override { return static_cast<int>(m_items.size()); }
    QString Strings(int Index) const override;
    void Put(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;

    TNotifyEvent OnChange;

protected:
    void SetUpdateState(bool Updating) override;

private:
    void Changed();

    QStringList m_items;
    bool m_changedInUpdate = false;
};
