#pragma once

#include "vcl/WinControl.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class TImageList;
class TToolButton;

// A row of tool buttons, laid out left to right in the order they were added, hidden ones left
// out. Buttons are ButtonWidth × ButtonHeight (separators keep their own width); ShowCaptions puts
// captions under the pictures (beside them with List); Flat buttons show their edge only under
// the mouse.
class TToolBar : public QWidget, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(bool List READ List WRITE SetList)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    explicit TToolBar(QObject* AOwner = nullptr);

    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    TToolButton* Buttons(int Index) const;
    TImageList* Images() const;
    void SetImages(TImageList* Value);
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return m_buttonHeight; }
    void SetButtonHeight(int Value);
    bool ShowCaptions() const { return m_showCaptions; }
    void SetShowCaptions(bool Value);
    bool List() const { return m_list; }
    void SetList(bool Value);
    bool Flat() const { return m_flat; }
    void SetFlat(bool Value);

    // Places the buttons again (after a button was shown, hidden or resized).
    void ArrangeButtons();
    // A button made on the tool bar joins it at the end (TToolButton does it).
    void AddButton(TToolButton* Button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restyle();

    std::vector<QPointer<TToolButton>> m_buttons;
    QPointer<TImageList> m_images;
    int m_buttonWidth = 23;
    int m_buttonHeight = 22;
    bool m_showCaptions = false;
    bool m_list = false;
    bool m_flat = false;
    bool m_arranging = false;
};
