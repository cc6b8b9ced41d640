#pragma once

#include "vcl/Graphics.h"
#include "vcl/VclTypes.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The font of a control, published as the property "Font". A control's font is a view over its
// widget: reading gives what the widget shows (inherited from its parent until set), writing
// sets the widget's font or text colour. A font made on its own just holds its values.
class TFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Vcl::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)

public:
    TFont();
    // `textRole` is the palette role the widget draws its text with.
    TFont(QWidget* target, QPalette::ColorRole textRole);

    QString Name() const;
    void SetName(const QString& Value);
    // Points.
    int Size() const;
    void SetSize(int Value);
    // Pixels; negative, as form descriptions write it, means the height of the characters.
    int Height() const;
    void SetHeight(int Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    // Kept for form descriptions; Qt picks glyphs by the text itself.
    int Charset() const { return m_charset; }
    void SetCharset(int Value) { m_charset = Value; }

    void Assign(const TFont& Source);
    QFont Handle() const;

private:
    void Store(const QFont& font);

    QPointer<QWidget> m_target;
    QPalette::ColorRole m_textRole = QPalette::WindowText;
    QFont m_own;
    bool m_colorSet = false;
    TColor m_color = clWindowText;
    int m_charset = 1;
};
