// The controls a form is built from: buttons, edit fields and labels.
#pragma once

#include <string>

class QWidget;
struct TControlLayout;

// Base of everything a click handler can be given as its sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// A part of a form with the name the layout gives it. The form owns it.
class TComponent : public TObject {
public:
    explicit TComponent(std::string name) : Name(std::move(name)) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string Name;
};

// A component shown by a Qt widget placed, sized and lettered as its layout
// row says. The widget belongs to the form's window, which deletes it.
class TControl : public TComponent {
public:
    TControl(const TControlLayout& layout, QWidget* widget);

    // The widget that shows the control: for the layer and its tests.
    QWidget* Handle() const { return Widget; }

private:
    QWidget* Widget;
};

class TButton : public TControl {
public:
    TButton(const TControlLayout& layout, QWidget* parent);

    // Does what a click by the person does: the form runs the click handler.
    void Click();
};

class TEdit : public TControl {
public:
    TEdit(const TControlLayout& layout, QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);
};

// Shows its caption from the top left corner of its place. Where the caption
// needs more room than the layout gives (the stand-in font is wider than the
// one the layout was drawn with), the label grows to the right rather than
// cut the caption off; it never becomes narrower than its layout width.
class TLabel : public TControl {
public:
    TLabel(const TControlLayout& layout, QWidget* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

private:
    int LayoutWidth;
};
