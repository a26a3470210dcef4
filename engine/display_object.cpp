/*
 * Keeps the display tree and carries events, stage changes, drawing and pointer hits through it. A
 * parent holds its children by shared pointers and each child points back raw, so adding and
 * removing set both sides before the stage state is passed down by setOnStage. Drawing visits
 * children first to last and hit tests last to first, both moving from parent to child coordinates
 * at each level. Listeners and hooks run in the middle of tree changes and may change the tree
 * themselves, so the code after them checks its state again.
 */
#include "engine/display_object.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

namespace {

bool isAncestorOrSelf(const DisplayObject* ancestor, const DisplayObject* object) {
  for (const DisplayObject* p = object; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// Whether any visible descendant of `object` draws at `local` (object coordinates).
bool anyDescendantCovers(const DisplayObject& object, Point local) {
  // The mask limits the descendants only; the caller tests the object's own area.
  if (object.mask() && !object.mask()->contains(local)) return false;
  for (const auto& child : object.children()) {
    // A zero scale flattens the child to nothing, and its transform could not be inverted.
    if (!child->visible || child->scaleX == 0 || child->scaleY == 0) continue;
    Point p = child->localTransform().invert(local);
    const Rect& area = child->hitRect() ? *child->hitRect() : child->artRect();
    if (area.contains(p) || anyDescendantCovers(*child, p)) return true;
  }
  return false;
}

// Shifting a 32-bit one requires every EventType value to stay below 32.
std::uint32_t typeBit(EventType type) { return 1u << static_cast<unsigned>(type); }

// Asks the children first and the object's own area last, so the deepest object on top wins. An
// object with mouseEnabled off can still return a descendant, while the mask limits only its
// children.
DisplayObject* hitIn(DisplayObject& object, Point local) {
  if (!object.visible) return nullptr;
  bool insideMask = !object.mask() || object.mask()->contains(local);
  if (object.mouseChildren && insideMask) {
    const auto& kids = object.children();
    // Testing before the decrement lets the unsigned index run down to 0 and handles an empty
    // list.
    for (std::size_t i = kids.size(); i-- > 0;) {
      DisplayObject& child = *kids[i];
      if (child.scaleX == 0 || child.scaleY == 0) continue;
      if (DisplayObject* hit = hitIn(child, child.localTransform().invert(local))) return hit;
    }
  }
  if (!object.mouseEnabled) return nullptr;
  const Rect& area = object.hitRect() ? *object.hitRect() : object.artRect();
  if (area.contains(local)) return &object;
  // Children that take no input of their own still count as the object's area.
  if (!object.mouseChildren && anyDescendantCovers(object, local)) return &object;
  return nullptr;
}

}  // namespace

DisplayObject::DisplayObject() = default;

// Children may live on through other shared pointers, so their raw parent pointers must not be
// left dangling.
DisplayObject::~DisplayObject() {
  for (auto& child : children_) child->parent_ = nullptr;
}

Transform DisplayObject::stageTransform() const {
  Transform t = localTransform();
  // Works outward, one ancestor at a time: a local x of 0 in an object at x 10, under a parent
  // with scaleX 2 and x 5, becomes 10 and then 25.
  for (const DisplayObject* p = parent_; p; p = p->parent_) t = p->localTransform().then(t);
  return t;
}

// Unites the own art with each visible child's box mapped into this object's coordinates. The
// object's own visible flag is not looked at.
Rect DisplayObject::localBounds() const {
  Rect r = artRect_;
  for (const auto& child : children_)
    if (child->visible) r = r.united(child->localTransform().apply(child->localBounds()));
  return r;
}

Rect DisplayObject::stageBounds() const {
  Rect local = localBounds();
  if (local.empty()) return {};
  return stageTransform().apply(local);
}

DisplayObject* DisplayObject::addChild(DisplayObjectPtr child) {
  std::size_t end = children_.size();
  return addChildAt(std::move(child), end);
}

DisplayObject* DisplayObject::addChildAt(DisplayObjectPtr child, std::size_t index) {
  // Walking up from this object also catches adding an object to itself.
  if (!child || isAncestorOrSelf(child.get(), this)) return nullptr;  // no cycles
  DisplayObject* raw = child.get();
  if (raw->parent_ == this) {
    // A move within the same parent: no events.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The index counts places after this removal: moving A to 2 in A, B, C gives B, C, A. The
    // clamp turns the old size, as passed by addChild, into the last place.
    children_.erase(it);
    children_.insert(
        children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), child);
    return raw;
  }
  // Leaving the old parent first keeps the object in one child list at a time and sends its
  // removal events before the new ones.
  if (raw->parent_) raw->parent_->removeChild(raw);
  children_.insert(
      children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), child);
  raw->parent_ = this;
  if (!raw->everAdded_) {
    // Set before the hook, so that adding the object again from within it does not run the hook
    // twice.
    raw->everAdded_ = true;
    raw->onFirstAdded();
  }
  // The first frame may have moved the child elsewhere already.
  if (raw->parent_ == this && onStage_) raw->setOnStage(true);
  return raw;
}

DisplayObjectPtr DisplayObject::removeChild(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const DisplayObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Keeps the child alive after the erase, which may drop the last other reference; the raw
  // pointer is still used below.
  DisplayObjectPtr held = *it;
  if (Engine::exists()) {
    // Ends a drag of the child or of anything below it while the links up from the dragged object
    // are still whole.
    Engine& engine = Engine::current();
    if (engine.dragged() && isAncestorOrSelf(child, engine.dragged())) engine.stopDrag();
  }
  children_.erase(it);
  // Cut before the stage change, so listeners to the removal already see no parent.
  child->parent_ = nullptr;
  if (child->onStage_) child->setOnStage(false);
  return held;
}

void DisplayObject::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

// Reorders without events. An index past the end means the last place, which bringToFront relies
// on.
void DisplayObject::setChildIndex(DisplayObject* child, std::size_t index) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const DisplayObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  DisplayObjectPtr held = *it;
  children_.erase(it);
  children_.insert(
      children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), held);
}

void DisplayObject::bringToFront(DisplayObject* child) { setChildIndex(child, children_.size()); }

std::size_t DisplayObject::childIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return i;
  return children_.size();
}

DisplayObject* DisplayObject::childByName(const std::string& name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

DisplayObject* DisplayObject::findDescendant(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (DisplayObject* found = child->findDescendant(name)) return found;
  }
  return nullptr;
}

// Empty parts are skipped, so "a//b" finds the same as "a/b", and an empty path gives null.
DisplayObject* DisplayObject::findPath(const std::string& path) const {
  const DisplayObject* at = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty()) continue;
    DisplayObject* next = at->childByName(part);
    if (!next) next = at->findDescendant(part);
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<DisplayObject*>(at);
}

bool DisplayObject::effectivelyVisible() const {
  if (!onStage_) return false;
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (!p->visible) return false;
  return true;
}

// Starts at the parent because an object's own mouseChildren concerns only its descendants.
bool DisplayObject::pointerReachable() const {
  for (const DisplayObject* p = parent_; p; p = p->parent_)
    if (!p->mouseChildren) return false;
  return true;
}

// A second listener with the same type and key is ignored; the first one stays.
void DisplayObject::on(EventType type, const ListenerKey& key, Listener listener) {
  if (hasListener(type, key)) return;
  listeners_.push_back(Entry{type, key, std::make_shared<Listener>(std::move(listener))});
  listenedTypes_ |= typeBit(type);
}

void DisplayObject::off(EventType type, const ListenerKey& key) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.type == type && e.key == key; });
  // The type's bit may go only when no other key still listens to it.
  if (!std::any_of(listeners_.begin(), listeners_.end(),
                   [&](const Entry& e) { return e.type == type; }))
    listenedTypes_ &= ~typeBit(type);
}

bool DisplayObject::hasListener(EventType type, const ListenerKey& key) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Entry& e) { return e.type == type && e.key == key; });
}

bool DisplayObject::hasListeners(EventType type) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Entry& e) { return e.type == type; });
}

void DisplayObject::offAll() { listeners_.clear(); }

void DisplayObject::dispatchHere(Event& event) {
  // Listeners may detach or drop this object, and add or remove listeners.
  auto self = weak_from_this().lock();
  // Listeners added during the dispatch are not in this copy and wait for the next event. The
  // shared pointers keep a running function alive even if it removes itself.
  std::vector<std::shared_ptr<Listener>> snapshot;
  for (const auto& e : listeners_)
    if (e.type == event.type) snapshot.push_back(e.fn);
  for (const auto& fn : snapshot) {
    // Compares the function pointer, not the key: a listener removed and added again under its key
    // is a new entry and is not run this time.
    bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                  [&](const Entry& e) { return e.fn == fn; });
    if (!stillThere) continue;
    event.currentTarget = this;
    (*fn)(event);
  }
}

void DisplayObject::render(Canvas& canvas) const {
  if (!visible) return;
  canvas.save();
  canvas.translate(x, y);
  if (scaleX != 1 || scaleY != 1) canvas.scale(scaleX, scaleY);
  if (alpha < 1) canvas.multiplyAlpha(alpha);
  // Drawn before the clip is set, so the mask cuts the children but not the object's own art.
  drawSelf(canvas);
  if (mask_) canvas.clipRect(*mask_);
  for (const auto& child : children_) child->render(canvas);
  canvas.restore();
}

// Tells the object before its children, both on entering and on leaving. The flag changes first,
// so listeners see the new state and a repeated call returns at once.
void DisplayObject::setOnStage(bool on) {
  if (onStage_ == on) return;
  auto self = weak_from_this().lock();
  onStage_ = on;
  Event e;
  e.type = on ? EventType::AddedToStage : EventType::RemovedFromStage;
  e.target = this;
  if (Engine::exists()) e.stage = Engine::current().pointer();
  dispatchHere(e);
  if (on)
    onAddedToStage();
  else
    onRemovedFromStage();
  if (onStage_ != on) return;  // a listener moved it again
  // A copy, because listeners may change the child list during the loop; children that have left
  // are then skipped.
  std::vector<DisplayObjectPtr> kids = children_;
  for (auto& child : kids)
    if (child->parent_ == this && onStage_ == on) child->setOnStage(on);
}

void DisplayObject::attach(DisplayObject* parent) { parent_ = parent; }

// Looks only at this object's flags and those below it; visibility, masks and mouseChildren of its
// ancestors are not tested.
DisplayObject* DisplayObject::hitTarget(Point stagePoint) {
  Point local = parent_ ? parent_->stageToLocal(stagePoint) : stagePoint;
  if (scaleX == 0 || scaleY == 0) return nullptr;
  return hitIn(*this, localTransform().invert(local));
}

}  // namespace engine
