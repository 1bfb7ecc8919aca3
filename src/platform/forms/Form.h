#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QMdiArea;
class QMdiSubWindow;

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

    // What a Control<T> member registers so that an unload can empty it.
    class ControlSlot
    {
    public:
        virtual void reset() = 0;

    protected:
        ~ControlSlot() = default;
    };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    bool isLoaded() const { return m_loaded; }
    // Builds the controls and runs Form_Load, once per load. A load that fails leaves the
    // window unloaded, so the next touch loads it afresh.
    void ensureLoaded();

    // Modeless: an MDI child where the window is one, a top-level window otherwise.
    // Modal: through the ModalRunner, returning once the window has unloaded (or is hidden).
    void Show(ShowMode mode = vbModeless);
    void Hide();
    // Unloads: Form_Unload may cancel; otherwise the controls are destroyed.
    void Unload();

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Windows that live in the main window's MDI area say so.
    virtual bool isMdiChild() const { return false; }

    // The main window registers its MDI area here; MDI children are shown in it.
    static void setMdiArea(QMdiArea *area);
    static QMdiArea *mdiArea();
    // The subwindow this window sits in once shown as an MDI child, else null.
    QMdiSubWindow *subWindow() const;

    void registerControl(ControlSlot *slot) { m_controls.append(slot); }

    // Showing a window in any way loads it first.
    void setVisible(bool visible) override;

    // Emitted after an unload finished (the modal runner waits for it).
    Q_SIGNAL void unloaded();

protected:
    virtual void createControls() = 0;
    virtual void Form_Load() {}
    // Runs each time the window is shown, after it became visible.
    virtual void Form_Activate() {}
    // Set cancel to true to keep the window loaded.
    virtual void Form_Unload(bool &cancel) { (void)cancel; }
    virtual void Form_Resize() {}

    // A dialog's title-bar close does what its Close or Cancel button does; without a handler
    // it unloads the window.
    void setTitleBarClose(std::function<void()> handler) { m_titleBarClose = std::move(handler); }

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ModalRunner;

    // Shows the window and runs Form_Activate; modal windows are top-level and block the rest.
    void present(bool modal);
    bool unloadNow();
    // Throws away the controls of a load that failed, without Form_Unload.
    void abandonLoad();
    void destroyControls();
    // MDI windows in an area that goes away are taken out of it (and unloaded when asked);
    // they belong to their owner, not to the area.
    void releaseMdiChildren(bool unload);

    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_closingForUnload = false;
    QList<ControlSlot *> m_controls;
    // Children that were there before the load (made by the constructor or by a property);
    // an unload keeps them.
    QList<QPointer<QObject>> m_keptChildren;
    QPointer<QMdiSubWindow> m_subWindow;
    std::function<void()> m_titleBarClose;
};

} // namespace forms
