/*
 * Builds, clones, searches and tears down a tree of animation nodes. A node owns its children and
 * Symbol node, while parent is a plain back link set when a node is attached. Clone copies fields
 * and keys but obtains the image and font through their setters, then attaches cloned children
 * with AddChild. Clear underlies both destruction and ResetToNew.
 */
#include "engine/anim/keyframe/animation_node.h"

#include <string>

#include "engine/anim/keyframe/text_container.h"
#include "engine/core/base/text.h"

N_Animation::N_Animation(const char* nodeName) {
  if (nodeName) name = nodeName;
}

N_Animation::~N_Animation() {
  Clear();
}

void N_Animation::Clear() {
  ReleaseResources(false);
  tracks.clear();
  for (std::vector<N_Key>& channel : channels) channel.clear();
  // Each destroyed child runs its own Clear, so the release reaches the whole subtree.
  children.clear();
  copies.clear();
  symbol.reset();
  name.clear();
  textId.clear();
  fontFile.clear();
  imageFile.clear();
  folder.clear();
  world = Matrix3f::Identity();
  worldInverse = Matrix3f::Identity();
  textIndex = -1;
  // The parent link goes too, so code that resets an attached node has to set it again.
  parent = nullptr;
}

void N_Animation::ResetToNew() {
  Clear();
  // Clear gave the sprite and font back, so the handles may be overwritten.
  static_cast<N_AnimationFields&>(*this) = N_AnimationFields{};
}

std::unique_ptr<N_Animation> N_Animation::Clone(int32_t counterBase, bool copyFlag,
                                                bool renameFlag) {
  auto copy = std::make_unique<N_Animation>();
  // Cloning changes the source's counter as well. With counter 3 and base 7 it becomes 8, the
  // clone is named Object8 and the source is left at 9, so renaming the same node again gives
  // Object9.
  if (objectCounter < counterBase) objectCounter = counterBase + 1;
  if (renameFlag) {
    char buffer[32];
    FormatText(buffer, sizeof buffer, "Object%d", objectCounter);
    copy->name = buffer;
  } else {
    copy->name = name;
  }
  ++objectCounter;

  copy->alignH = alignH;
  copy->alignV = alignV;
  copy->blendNormal = blendNormal;
  copy->visible = visible;
  copy->kind = kind;
  copy->loop = loop;
  copy->frameCount = frameCount;
  copy->hasSymbol = hasSymbol;
  copy->symbolStart = symbolStart;
  copy->symbolDelay = symbolDelay;
  copy->ignoreParentScaleX = ignoreParentScaleX;
  copy->ignoreParentScaleY = ignoreParentScaleY;
  copy->scaleLineAdvance = scaleLineAdvance;
  if (!copyFlag) copy->copyCount = copyCount;

  if (symbol) {
    copy->symbol = symbol->Clone(counterBase, false, false);
    copy->symbol->parent = copy.get();
  }
  // An image that is itself an animation file resets the node as it loads, so text, keys, children
  // and tracks have to follow this call.
  copy->SetImage(imageFile.c_str(), folder.c_str());
  copy->SetFont(fontFile.c_str(), folder.c_str());
  copy->textId = textId;
  copy->textIndex = textIndex;
  // Keys are appended, as a copy whose image was a nested animation file
  // already has that file's keys.
  for (size_t c = 0; c < channels.size(); ++c) {
    copy->channels[c].insert(copy->channels[c].end(), channels[c].begin(), channels[c].end());
  }
  for (const std::unique_ptr<N_Animation>& child : children) {
    std::unique_ptr<N_Animation> childCopy = child->Clone(objectCounter, copyFlag, renameFlag);
    copy->AddChild(std::move(childCopy));
  }
  copy->tracks.insert(copy->tracks.end(), tracks.begin(), tracks.end());
  return copy;
}

void N_Animation::AddChild(std::unique_ptr<N_Animation> child) {
  if (!child) return;
  child->parent = this;
  // The lower counter is moved past the higher one: parent 4 and child 9 make the parent 10,
  // parent 9 and child 4 make the child 10. On a tie the child moves.
  if (objectCounter < child->objectCounter) {
    objectCounter = child->objectCounter + 1;
  } else {
    child->objectCounter = objectCounter + 1;
  }
  children.push_back(std::move(child));
}

void N_Animation::SetTextId() {
  // An empty text gets -1 and adds no entry to the container.
  textIndex = textId.empty() ? -1 : CGlobalTextContainer::Current()->FindOrAdd(textId.c_str());
}

std::vector<N_Key>* N_Animation::GetChannel(int32_t channel) {
  // File channel numbers start at 1, so 1 to 21 map to indexes 0 to 20.
  if (channel < 1 || channel > kChannelCount) return nullptr;
  return &channels[static_cast<size_t>(channel - 1)];
}

const std::vector<N_Key>* N_Animation::GetChannel(int32_t channel) const {
  return const_cast<N_Animation*>(this)->GetChannel(channel);
}

N_Animation* N_Animation::FindChild(const char* childName) {
  if (childName == nullptr || childName[0] == 0) return nullptr;
  // Direct children are all tested before any subtree, so a near match wins over a deeper one. The
  // node itself is not tested.
  for (const std::unique_ptr<N_Animation>& child : children) {
    if (child->name == childName) return child.get();
  }
  for (const std::unique_ptr<N_Animation>& child : children) {
    if (N_Animation* found = child->FindChild(childName)) return found;
  }
  return nullptr;
}

void N_Animation::SetVisible(bool flag) {
  // Overwrites the flags of the whole subtree, but a Symbol node keeps its own.
  visible = flag ? 1 : 0;
  for (const std::unique_ptr<N_Animation>& child : children) child->SetVisible(flag);
}

void N_AnimationList::ReleaseResources() {
  for (const std::unique_ptr<N_Animation>& node : nodes) node->ReleaseResources(true);
}

void N_AnimationList::Clear() {
  // Runs while the nodes still exist. Destroying them calls ReleaseResources again through Clear,
  // so it has to tolerate a repeated call.
  ReleaseResources();
  nodes.clear();
  others.clear();
}
