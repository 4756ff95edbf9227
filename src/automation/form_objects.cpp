// User forms, their controls and the loaded-forms collection over late binding.
#include "automation/wrappers.h"
#include "host/form_classes.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::automation {

namespace {

// A form, frame, multi-page control or page: its Controls collection.
class Container : public Dispatched {
public:
    using Dispatched::Dispatched;

protected:
    // Passes the name as a text key to Item, so the Controls collection's default member resolves
    // it.
    host::Control& ControlNamed(std::string_view name) { return Item(rt::Variant(name)); }
    // Calls Fetch("Controls") on every call and reads the Count of the result through late
    // binding; nothing is kept between calls.
    int32_t CountOfControls() const { return rt::CLng(host_.Late().Get(Fetch("Controls").Get(), "Controls", "Count")); }
    // Takes the same path as ControlNamed, with the number handed to the collection unchanged as
    // the key.
    host::Control& ControlIndexed(int32_t index) { return Item(rt::Variant(index)); }

private:
    // Both lookups end here. The key is the single argument of the Controls collection's default
    // member (empty member name), and the returned object goes to the host to be wrapped as a
    // Control. A result that is not an object raises object-required from GetDispatch.
    host::Control& Item(const rt::Variant& key) {
        DispatchPtr controls = Fetch("Controls");
        return host_.As<host::Control>(ObjectKind::Control,
                                       host_.Late().GetDispatch(controls.Get(), "Controls", "", {&key, 1}));
    }
};

// Control queries go to Container's helpers. Each property except TypeName reads or writes the
// member of the same name on the underlying object, and methods are invoked by name.
class FormObject final : public host::Form, public Container {
public:
    using Container::Container;
    host::Control& Controls(std::string_view name) override { return ControlNamed(name); }
    int32_t ControlCount() const override { return CountOfControls(); }
    host::Control& ControlAt(int32_t index) override { return ControlIndexed(index); }

    std::string Name() const override { return String("Name"); }
    // The form's class: what its type information names.
    std::string TypeName() const override { return Type(); }
    std::string Caption() const override { return String("Caption"); }
    void SetCaption(std::string_view caption) override { Put("Caption", caption); }
    bool Visible() const override { return Bool("Visible"); }
    void SetVisible(bool visible) override { Put("Visible", visible); }
    void Show(int32_t modal) override { Call("Show", {modal}); }
    void Hide() override { Call("Hide"); }
    void SetFocus() override { Call("SetFocus"); }
    // Returns nullptr instead of raising when the result is Nothing or not an object. It also
    // returns nullptr when the wrapped object is not a Control, because dynamic_cast then fails.
    host::Control* ActiveControl() override {
        rt::Variant active = Get("ActiveControl");
        if (!active.IsObject() || active.IsNothing()) return nullptr;
        return dynamic_cast<host::Control*>(active.AsObject());
    }
    double Left() const override { return Double("Left"); }
    void SetLeft(double value) override { Put("Left", value); }
    double Top() const override { return Double("Top"); }
    void SetTop(double value) override { Put("Top", value); }
    double Width() const override { return Double("Width"); }
    void SetWidth(double value) override { Put("Width", value); }
    double Height() const override { return Double("Height"); }
    void SetHeight(double value) override { Put("Height", value); }
    double InsideWidth() const override { return Double("InsideWidth"); }
    double InsideHeight() const override { return Double("InsideHeight"); }
    int32_t ScrollBars() const override { return Long("ScrollBars"); }
    void SetScrollBars(int32_t value) override { Put("ScrollBars", value); }
    double ScrollWidth() const override { return Double("ScrollWidth"); }
    void SetScrollWidth(double value) override { Put("ScrollWidth", value); }
    double ScrollHeight() const override { return Double("ScrollHeight"); }
    void SetScrollHeight(double value) override { Put("ScrollHeight", value); }
    double ScrollLeft() const override { return Double("ScrollLeft"); }
    void SetScrollLeft(double value) override { Put("ScrollLeft", value); }
    double ScrollTop() const override { return Double("ScrollTop"); }
    void SetScrollTop(double value) override { Put("ScrollTop", value); }
    int32_t StartUpPosition() const override { return Long("StartUpPosition"); }
    void SetStartUpPosition(int32_t value) override { Put("StartUpPosition", value); }
};

// It is also a Container, so frames and multi-page controls can reach the controls they hold.
class ControlObject final : public host::Control, public Container {
public:
    // kind_ is set after the bases are built, because members are initialised after bases and
    // Type() reads the base's stored type. A type name that ControlKindOfTypeName does not know
    // becomes Label.
    ControlObject(AutomationHost& host, DispatchPtr object, std::string type)
        : Container(host, std::move(object), std::move(type)),
          kind_(ControlKindOfTypeName(Type()).value_or(host::ControlKind::Label)) {}
    host::Control& Controls(std::string_view name) override { return ControlNamed(name); }
    int32_t ControlCount() const override { return CountOfControls(); }
    host::Control& ControlAt(int32_t index) override { return ControlIndexed(index); }

    host::ControlKind Kind() const override { return kind_; }
    std::string Name() const override { return String("Name"); }
    // Unlike ActiveControl, a missing parent is an error: Nothing or a non-object raises
    // object-required instead of giving null.
    rt::Object& Parent() override {
        rt::Variant parent = Get("Parent");
        if (!parent.IsObject() || parent.IsNothing()) throw rt::Error(rt::errObjectRequired);
        return *parent.AsObject();
    }
    rt::Variant Value() const override { return Get("Value"); }
    void SetValue(const rt::Variant& value) override { Put("Value", value); }
    std::string Text() const override { return String("Text"); }
    void SetText(std::string_view text) override { Put("Text", text); }
    std::string Caption() const override { return String("Caption"); }
    void SetCaption(std::string_view caption) override { Put("Caption", caption); }
    bool Enabled() const override { return Bool("Enabled"); }
    void SetEnabled(bool enabled) override { Put("Enabled", enabled); }
    bool Visible() const override { return Bool("Visible"); }
    void SetVisible(bool visible) override { Put("Visible", visible); }
    int32_t BackColor() const override { return Long("BackColor"); }
    void SetBackColor(int32_t color) override { Put("BackColor", color); }
    bool Locked() const override { return Bool("Locked"); }
    void SetLocked(bool locked) override { Put("Locked", locked); }
    void SetFocus() override { Call("SetFocus"); }
    std::string GroupName() const override { return String("GroupName"); }
    void SetGroupName(std::string_view name) override { Put("GroupName", name); }
    void Clear() override { Call("Clear"); }
    void AddItem(const rt::Variant& item) override { Call("AddItem", {item}); }
    int32_t ListCount() const override { return Long("ListCount"); }
    // The index is the one argument of the List property get.
    rt::Variant List(int32_t index) const override { return Get("List", {index}); }
    int32_t ListIndex() const override { return Long("ListIndex"); }
    void SetListIndex(int32_t index) override { Put("ListIndex", index); }
    // Reads the Count of the Pages collection, fetched on every call as Controls is.
    int32_t PageCount() const override { return rt::CLng(host_.Late().Get(Fetch("Pages").Get(), "Pages", "Count")); }
    // The page is the Pages collection's default member with that index, wrapped as a Control like
    // the items of Controls.
    host::Control& Pages(int32_t index) override {
        return host_.As<host::Control>(ObjectKind::Control,
                                       host_.Late().GetDispatch(Fetch("Pages").Get(), "Pages", "", {{index}}));
    }

private:
    // Fixed at construction, so Kind never asks the object again.
    host::ControlKind kind_;
};

// The language's UserForms: Count, Item and Add; unloading goes through the
// host's unload service.
class UserFormsObject final : public host::UserForms, public Dispatched {
public:
    using Dispatched::Dispatched;
    int32_t Count() const override { return Long("Count"); }
    // Item uses the collection's default member (empty name) with the index, and Add passes the
    // class name to the Add method. Both wrap the returned object as a Form.
    host::Form& Item(int32_t index) override { return Wrapped<host::Form>(ObjectKind::Form, "", {index}); }
    host::Form& Add(std::string_view className) override {
        return Wrapped<host::Form>(ObjectKind::Form, "Add", {className});
    }
    // Unloading is not a call on the collection; it needs the host's unload service, and without
    // one the no-member error is raised. A nonzero number returned by the service is raised as
    // that error.
    void Unload(host::Form& form) override {
        if (host_.UnloadService() == nullptr) throw rt::Error(rt::errNoMember);
        const int32_t error = host_.ServiceCalls().UnloadForm(host_.UnloadService(), form);
        if (error != 0) throw rt::Error(error);
    }
};

}  // namespace

// Builds the wrapper for the three form-related kinds and returns nullptr for every other kind.
// Every kind is named instead of using a default.
std::unique_ptr<rt::Object> MakeFormObject(AutomationHost& host, ObjectKind kind, DispatchPtr object,
                                           std::string type) {
    switch (kind) {
    case ObjectKind::UserForms: return MakeWrapper<UserFormsObject>(host, std::move(object), std::move(type));
    case ObjectKind::Form: return MakeWrapper<FormObject>(host, std::move(object), std::move(type));
    case ObjectKind::Control: return MakeWrapper<ControlObject>(host, std::move(object), std::move(type));
    case ObjectKind::Application:
    case ObjectKind::Workbooks:
    case ObjectKind::Workbook:
    case ObjectKind::Sheets:
    case ObjectKind::Worksheet:
    case ObjectKind::PageSetup:
    case ObjectKind::Shape:
    case ObjectKind::FillFormat:
    case ObjectKind::OleObject:
    case ObjectKind::Window:
    case ObjectKind::CommandBars:
    case ObjectKind::CommandBar:
    case ObjectKind::FileDialog:
    case ObjectKind::FileDialogFilters:
    case ObjectKind::Other: return nullptr;
    }
    // Reached only when kind holds a value outside the listed enumerators.
    return nullptr;
}

}  // namespace kalvo::automation
