/*
 * Steps the game world at a fixed rate and turns its state into bytes and back. attach must come
 * first, since it caches the objects, components and seats that the other methods walk. start
 * resets the world for a seed, and each advance applies inputs, runs physics and updates the
 * components. Snapshots and checksums share one writer, so a value that is not saved does not show
 * in the checksum either.
 */
#include "simulation/Simulation.hpp"

#include "core/StateChecksum.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"

namespace
{
// The simulated components of the object, in its order.
std::vector<Component*> simulatedComponents(const GameObject& object)
{
    std::vector<Component*> simulated;
    for (const auto& component : object.components)
    {
        if (!component->isCosmetic())
            simulated.push_back(component.get());
    }
    return simulated;
}
} // namespace

void Simulation::attach(GameObjectManager& objectManager, UpdateManager& updates, PhysicsManager& physicsManager)
{
    objects = &objectManager;
    physics = &physicsManager;

    stepped.clear();
    steppedComponents.clear();
    for (const auto& object : updates.objects)
    {
        const std::vector<Component*> simulated = simulatedComponents(*object);
        if (simulated.empty())
            continue;
        // The components lie in one flat list and each entry marks its slice: objects with 2 and 3
        // components get the slices starting at 0 and at 2.
        stepped.push_back({object.get(), steppedComponents.size(), simulated.size()});
        steppedComponents.insert(steppedComponents.end(), simulated.begin(), simulated.end());
    }

    kept.clear();
    keptComponents.clear();
    places.clear();
    for (const auto& object : objectManager.objects)
    {
        std::vector<Component*> simulated = simulatedComponents(*object);
        if (simulated.empty())
            continue;
        // The inverse of kept: the snapshot writer is given this map and the reader is given kept,
        // so the two must agree on every object's index.
        places[object.get()] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(object);
        keptComponents.push_back(std::move(simulated));
    }

    seats.fill(nullptr);
    players.clear();
    for (const auto& player : objectManager.players)
    {
        players.push_back(player.get());
        auto controller = player->getComponent<PlayerController>();
        // The index is checked before it is used as an array position. Seats without a controller
        // stay null, which the loops over seats test for.
        if (controller && controller->playerIndex < seatCount)
            seats[controller->playerIndex] = controller.get();
    }
}

void Simulation::start(std::uint64_t seed)
{
    // Seeded before the objects activate, so that any number drawn during activation already comes
    // from the new seed.
    objects->gameRandom.seed(seed);
    std::vector<std::shared_ptr<GameObject>> playObjects;
    for (const auto& object : objects->objects)
    {
        if (object->type & ObjectType::Play)
            playObjects.push_back(object);
    }
    for (const auto& object : playObjects)
        object->activate();
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        // Follows the activation loop, so that the switch-off has the last word for seats left
        // out.
        if (seats[seat] && !(seatsInPlay & (1u << seat)))
            seats[seat]->owner->setActive(false);
    }
    // The timers start that much behind: the first volley comes no sooner.
    const float heldFor = static_cast<float>(holdFireSteps) * stepTime;
    for (const auto& object : playObjects)
    {
        // Taken off what activation left in the timer, hence the later loop: 180 held steps are
        // 180 / 60 = 3 seconds.
        if (auto spawner = object->getComponent<SpawnerController>())
            spawner->fireTimer -= heldFor;
    }
    // Every bullet at rest and off: none of the last game flies on or lends
    // its speed to a volley of this one.
    physics->bullets.park();
    physics->bullets.showOnObjects();
    objects->events.clear();
    physics->forgetContacts();
    steps = 0;
    over = false;
    // Comes last, so that the checksum covers the finished starting state, with steps and over
    // already reset.
    if (checksumEveryStep)
        latestChecksum = checksum();
}

void Simulation::advance(const StepInputs& inputs)
{
    objects->events.clear();
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        // Input for a player who is switched off is passed over.
        if (seats[seat] && seats[seat]->owner->active)
            seats[seat]->applyInput(inputs[seat]);
    }

    physics->step(stepTime);
    for (const SteppedObject& entry : stepped)
    {
        // Read once: a component that switches its object off does not stop
        // the object's later components this step.
        if (!entry.object->active)
            continue;
        for (std::size_t i = 0; i < entry.componentCount; ++i)
            steppedComponents[entry.firstComponent + i]->update(stepTime);
    }

    if (showsBullets)
        physics->bullets.showOnObjects();

    // Counted before the checksum is taken, because steps and over are part of the state it
    // covers.
    ++steps;
    // Without any player at all, over at once.
    over = !anyPlayerActive();
    if (checksumEveryStep)
        latestChecksum = checksum();
}

bool Simulation::anyPlayerActive() const
{
    for (const GameObject* player : players)
    {
        if (player->active)
            return true;
    }
    return false;
}

PlayerController* Simulation::seat(unsigned index) const
{
    return index < seatCount ? seats[index] : nullptr;
}

StepInputs Simulation::takeSeatInputs()
{
    StepInputs inputs{};
    for (unsigned seat = 0; seat < seatCount; ++seat)
    {
        if (seats[seat])
            inputs[seat] = seats[seat]->takeInput();
    }
    return inputs;
}

void Simulation::save(std::vector<std::uint8_t>& snapshot) const
{
    // A reused buffer can be longer than the state. The cut drops the old tail, which load would
    // otherwise reject as leftover bytes.
    snapshot.resize(writeState(snapshot));
}

std::size_t Simulation::writeState(std::vector<std::uint8_t>& bytes) const
{
    // The order of writes is the format: load reads the same fields in the same sequence, so a
    // change here needs its match there.
    StateWriter out(bytes, places);
    out.write(steps);
    out.write(over);
    for (std::uint64_t word : objects->gameRandom.state)
        out.write(word);
    physics->save(out);
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        const GameObject& object = *kept[i];
        out.write(object.active);
        out.write(object.getPosition());
        out.write(object.getRotation());
        for (const Component* component : keptComponents[i])
            component->save(out);
    }
    return out.written();
}

bool Simulation::load(const std::vector<std::uint8_t>& snapshot)
{
    // Values go straight into the live world as they are read, so a failure partway leaves it
    // partly overwritten.
    StateReader in(snapshot, kept);
    in.read(steps);
    in.read(over);
    for (std::uint64_t& word : objects->gameRandom.state)
        in.read(word);
    physics->load(in);
    for (std::size_t i = 0; i < kept.size() && !in.failed(); ++i)
    {
        GameObject& object = *kept[i];
        sf::Vector2f position;
        float rotation = 0;
        in.read(object.active);
        in.read(position);
        in.read(rotation);
        object.setPosition(position);
        object.setRotation(rotation);
        for (Component* component : keptComponents[i])
            component->load(in);
    }
    physics->bullets.showOnObjects();
    // Nothing of the step the snapshot ended shows again.
    objects->events.clear();
    if (!in.failed() && in.atEnd() && checksumEveryStep)
        latestChecksum = checksum();
    // Bytes left over count as failure too: a longer snapshot could be read without an error and
    // still not belong to this world.
    return !in.failed() && in.atEnd();
}

std::uint64_t Simulation::checksum() const
{
    // The buffer may be longer than the state, so only the bytes just written are hashed.
    const std::size_t size = writeState(scratch);
    return stateChecksum(scratch.data(), size);
}
