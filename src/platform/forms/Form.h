#pragma once

#include <QString>
#include <QWidget>

namespace forms {

// Base of every window: built on first touch, Form_Load once per load, and an Unload that
// throws the controls away while the window's property fields stay for the next opening.
// Subclasses create their controls in createControls() with this widget as their parent,
// hold them as Control<T> members, and override the Form_* handlers they need.
class Form : public QWidget
{
    Q_OBJECT

public:
    enum ShowMode { vbModeless = 0, vbModal = 1 };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    bool isLoaded() const { return m_loaded; }
    // Builds the controls and runs Form_Load, once per load.
    void ensureLoaded();

    // Modeless: an MDI child where the window is one, a top-level window otherwise.
    // Modal: through the ModalRunner, returning once the window has unloaded.
    void Show(ShowMode mode = vbModeless);
    void Hide();
    // Unloads: Form_Unload may cancel; otherwise the controls are destroyed.
    void Unload();

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Windows that live in the main window's MDI area say so.
    virtual bool isMdiChild() const { return false; }

    // Emitted after an unload finished (the modal runner waits for it).
    Q_SIGNAL void unloaded();

protected:
    virtual void createControls() = 0;
    virtual void Form_Load() {}
    // Set cancel to true to keep the window loaded.
    virtual void Form_Unload(bool &cancel) { (void)cancel; }
    virtual void Form_Resize() {}

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void destroyControls();

    bool m_loaded = false;
    bool m_loading = false;
};

} // namespace forms
