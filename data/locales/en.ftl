# Veltrix: English translation resource ("en").
#
# Everything the engine says about a fixture renders from here: findings,
# status-message texts, monitor events, comparison lines, per-parameter
# problems, refusals, the repair sheet and the lookup lines of NACK reasons
# and status ids. Each message is said with named arguments, passed by these
# conventions:
#
# - Numbers are passed as numbers; the renderer formats them for the locale
#   and selects plural forms on them. Never pre-format a number.
# - A state the engine knows by name is passed as a short lower-case key
#   ("standby", "partial", "lamp_hours", "ok") and worded here; the default
#   variant shows the key itself for a key newer than this translation.
# - A yes/no fact is passed as "yes" or "no".
# - Text a fixture wrote (its labels, descriptions, sensor names) is passed
#   verbatim and only quoted, never selected on.
# - Protocol vocabulary (a parameter name with its argument such as
#   "SENSOR_DEFINITION 3" or "GET 0x8F01", a UID as MMMM:DDDDDDDD) is passed
#   as text and shown unchanged in every language.
# - $sub_device is a number; 0 is the root device and is worded as nothing.

## DMX configuration findings
config-no-footprint = Device has no DMX footprint.
# $footprint
config-no-address = No DMX start address set, but the device uses { $footprint ->
        [one] 1 channel
       *[other] { $footprint } channels
    }.
# $address
config-address-out-of-range = DMX start address { $address } is not a DMX channel (1–512), so nothing the console sends reaches this device where it is patched.
# $address, $footprint, $last
config-address-overflow = DMX address { $address } + footprint { $footprint } runs to slot { $last }, past the end of the universe (512) — the channels past 512 never receive data, so those functions sit wherever the fixture leaves them, and RDM may misbehave too (E1.68 §5.3.4).
# $address, $footprint, $last
config-address-fits = DMX address { $address } + footprint { $footprint } runs to slot { $last }, inside the universe (512).
# $address, $personality, $footprint, $device_info_footprint, $last
config-address-overflow-personality = DMX address { $address } + the footprint of personality { $personality }, { $footprint } (DEVICE_INFO says { $device_info_footprint }), runs to slot { $last }, past the end of the universe (512) — the channels past 512 never receive data, so those functions sit wherever the fixture leaves them, and RDM may misbehave too (E1.68 §5.3.4).
# $address, $personality, $footprint, $device_info_footprint, $last
config-address-fits-personality = DMX address { $address } + the footprint of personality { $personality }, { $footprint } (DEVICE_INFO says { $device_info_footprint }), runs to slot { $last }, inside the universe (512).
# $footprint, $personality, $personality_footprint
config-footprint-disagrees = DEVICE_INFO reports a footprint of { $footprint }, but personality { $personality } describes { $personality_footprint } — the channels are placed by the smaller. A unit caught mid-mode-change reads this way too; read it again before trusting either.
# $footprint, $personality, $personality_footprint
config-footprint-stuck = DEVICE_INFO reports a footprint of { $footprint } whatever the mode, while personality { $personality } describes { $personality_footprint } — this model is known for it, so its channels are placed by the personality's footprint.
# $personality, $count
config-personality-out-of-range = The current personality, { $personality }, is not one of the { $count ->
        [one] 1 personality
       *[other] { $count } personalities
    } the device lists. Set the mode again from the fixture's menu.
# $dropped, $raw_hex
config-personality-name-not-printable = The name of the current personality holds { $dropped ->
        [one] 1 byte
       *[other] { $dropped } bytes
    } outside printable ASCII, left out of the name shown here; it came off the wire as { $raw_hex }.

## A sensor's own description
# $kind, $unit, $raw
sensor-definition-unit = A { $kind } sensor that reports in “{ $unit }” describes itself in a way that cannot be right, so its reading ({ $raw }) is not rated against its range.
# $raw
sensor-definition-limits = The sensor's own range or normal band is upside down (its minimum above its maximum), so its reading ({ $raw }) is not rated against it.

## Discovery findings (the mute reply, UIDs the search could not settle)
discovery-boot-loader = The device answered discovery from its boot loader: its firmware is not running. Update or reflash it before reading anything else from it.
discovery-proxied = This device is reached through an RDM proxy, which queues its answers, so they may come later than a direct reply would.
# $counted, $count
#   $counted: yes | no
discovery-managed-proxy = This device is a managed proxy{ $counted ->
        [yes] {" "}representing { $count ->
            [one] 1 device
           *[other] { $count } devices
        }
       *[no] {""}
    } — the fixtures behind it are discovered as their own UIDs.
# $uid
discovery-bound-port = This is one responder port of a device with several; its ports are bound to { $uid }.
discovery-listed = The interface listed this device from its own table instead of this bench sweeping it, so the discovery flags (boot-loader, proxied) were not checked.
# $uid, $known, $brand
#   $known: yes | no
discovery-duplicate-uid = More than one device answers as { $uid }{ $known ->
        [yes] {" "}({ $brand })
       *[no] {""}
    }. RDM cannot tell them apart, so neither can be read reliably: move one to another line, or have its maker change its UID.
# $uid, $known, $brand
#   $known: yes | no
discovery-never-muted = { $uid }{ $known ->
        [yes] {" "}({ $brand })
       *[no] {""}
    } answered discovery but never acknowledged a mute, so the search could not take it out, and what is behind it may not have been found.
# $uid, $known, $brand
#   $known: yes | no
discovery-ignores-mute = { $uid }{ $known ->
        [yes] {" "}({ $brand })
       *[no] {""}
    } acknowledged a mute and kept answering discovery, so the search kept finding it, and the rest of the line may not have been found.
# $limit, $from, $through
#   $limit: branches | time | devices | unresolved | other
discovery-stopped = Discovery stopped early { $limit ->
        [branches] after as many branches as it may take
        [time] when its time ran out
        [devices] after finding as many devices as it may
        [unresolved] after too many answers it could not settle
       *[other] ({ $limit })
    }: UIDs from { $from } through { $through } were not searched.
# $from, $through
discovery-stopped-asked = Discovery was stopped when asked: UIDs from { $from } through { $through } were not searched.

## Readings through a network node
network-unauthenticated = These readings came through a network node that does not authenticate its replies, so anything on the network could have answered in its place.

## Findings across a line, across universes, expected against found
# $a, $a_slots, $b, $b_slots, $shared
line-address-overlap = { $a }, { $a_slots }, and { $b }, { $b_slots }, overlap on slots { $shared } — whichever of them the console means, the other follows on those channels. One is addressed wrong, or a personality change moved its footprint. Sharing channels is expected on a bench; on a line it is not.
# $a, $b, $a_slots, $same_setup
#   $same_setup: yes | no
line-address-shared = { $a } and { $b } listen on exactly the same { $a_slots }{ $same_setup ->
        [yes] {" "}— same model, same personality, so this is how a pair is set up on purpose, or one of them is a mistake; the console cannot tell them apart, and neither can this report.
       *[no] {" "}— different models, so the console cannot mean both. One is addressed wrong.
    }
# $count, $slots, $setups, $same_setup
#   $same_setup: yes | no
line-address-shared-group = { $count } units listen on exactly the same { $slots }: { $setups } { $same_setup ->
        [yes] — the same model in the same personality, so this is how a group is set up on purpose, or units not yet given addresses of their own; the console cannot tell them apart, and neither can this report.
       *[no] — not all the same model and personality, so one console patch cannot mean all of them. Some are addressed wrong.
    }
# $unit, $mode, $others, $model, $majority_mode
line-personality-odd-one-out = { $unit } is in personality { $mode } where the { $others ->
        [one] other { $model } unit is
       *[other] other { $others } { $model } units are
    } in { $majority_mode } — the console profile that fits them will not fit this one, and a wrong mode is the most common "broken" fixture there is. Check which the console is patched for before blaming either.
# $count, $model, $units
line-personality-split = The { $count } { $model } units are in different personalities: { $units }. Fine if the console is patched that way; if they are meant to match, one of them is in the wrong mode.
# $unit, $total, $clean
line-comms-one-unit = { $unit } has counted { $total ->
        [one] 1 corrupt RDM frame
       *[other] { $total } corrupt RDM frames
    } while the { $clean ->
        [one] other unit on this line is
       *[other] other { $clean } units on this line are
    } clean — the fault is in the run to this unit, not the line as a whole: its cable, its connectors, and the termination past it if it is last. Clear the count and wiggle that cable.
# $count, $units
line-comms-all = Every one of the { $count } units that keeps a count has corrupt RDM frames on its input ({ $units }) — a fault common to all of them, upstream: the controller end's termination, more than one bias network, or the first cable. Not any one fixture.
# $count, $model, $versions, $detail
line-firmware-differs = The { $count } { $model } units run { $versions } firmware versions ({ $detail }) — behavior, personality lists and private PIDs can differ between them, and a grandMA3 patches them as separate fixture types. Worth knowing before "why does only this one…".
# $unit, $to, $from, $when
line-moved-universe = { $unit } is answering on universe { $to } and was on { $from } at its last discovery ({ $when }). If the patch did not move it, its cable did: right address, wrong line, so the console's levels for it go to another fixture. Check which node output its run comes back to before re-addressing anything.
# $unit, $universes
line-uid-two-universes = { $unit } answers on more than one universe ({ $universes }). One fixture is on one line, so either the same signal reaches it twice — a merge, a splitter looped back, two node ports driving one output — or two units share a UID, which RDM cannot tell apart. Trace its cable back to a single output.
# $expected, $when, $found, $units
line-missing = { $expected ->
        [one] 1 unit was
       *[other] { $expected } units were
    } on this line at the last discovery ({ $when }) and { $found ->
        [0] none answered
        [one] 1 answered
       *[other] { $found } answered
    } — missing: { $units }. A unit that answers no discovery is unpowered, unplugged, past a break in the line, or has RDM switched off{ $found ->
        [0] ; with nothing answering at all, suspect the first cable and the controller end before any fixture
       *[other] {""}
    }.
# $when, $units, $count
line-arrived = New on the line since the last discovery ({ $when }): { $units }. { $count ->
        [one] A unit that was not here then — the swap-in, or one that was dark last time and is answering now.
       *[other] Units that were not here then — swap-ins, or ones that were dark last time and are answering now.
    }
# $error
line-not-recorded = Veltrix could not record who answered discovery: { $error }. The next discovery compares this line with the last one recorded, and a unit missing since then may go unnoticed.
line-listed = The interface listed this line from its own table of devices (a network node's) instead of this bench sweeping it, so for every unit on it, what a sweep hears was not checked: the discovery flags (boot-loader, proxied) and a UID two units share.

## Opening a rig, the rig sheet
# $place, $universe
rig-rdm-off = RDM is switched off on { $place }, so universe { $universe } was not read. Nodes like the ODE Mk2 ship that way: switch RDM on for that port at the node, or pick universe { $universe } by name to open it anyway.
# $universe, $node
rig-asked-directly = No node answered the poll for universe { $universe }, so it was asked of { $node } directly. If nothing answers on it, check that the node has an output on that universe.
# $universe, $from
rig-duplicate = Universe { $universe } was also answered for from { $from }, a second source port of an address already open on it, so it was opened once. A node answers from one port: something else on the network is answering the poll as it.
# $count, $first, $cap
rig-beyond-cap = { $count } more universes, from universe { $first } up, were not opened: a rig opens at most { $cap }. That many answering the poll is more than any rig has, so check what is on the network, or pick the universes to read by name.
# $count
rig-sensors-starting = All { $count } sensors read 0 at once, as a unit does for its first seconds after it starts, so it may still have been starting: they are not counted as out of range, and the counters stand for the lifetime figures. Read it again once it has run a minute.

## A show's patch against the rig
# $matched, $expected, $has_show, $show, $universe_count, $universes
#   $has_show: yes | no
patch-summary = { $matched } of the { $expected ->
        [one] 1 patched fixture
       *[other] { $expected } patched fixtures
    }{ $has_show ->
        [yes] {" "}in “{ $show }”
       *[no] {""}
    } answer where the patch expects them, on { $universe_count ->
        [one] universe
       *[other] universes
    } { $universes }.
# $fixture, $desk_type, $address, $unit, $unit_mode, $basis, $expected_personality, $unit_footprint, $desk_footprint, $has_setup, $setup, $has_model_setup, $model_setup_source, $model_setup
#   $basis: name | footprint | other
#   $has_setup: yes | no
#   $has_model_setup: yes | no
patch-wrong-mode = { $fixture } ({ $desk_type } at { $address }) is patched for another mode than { $unit } is in: the unit is in personality { $unit_mode }, where { $basis ->
        [name] the patch's mode name
        [footprint] the patch's channel count
       *[other] { $basis }
    } points to personality { $expected_personality }. The unit takes { $unit_footprint } channels there; the patch gives it { $desk_footprint }.{ $has_setup ->
        [yes] {" "}To set it: { $setup }
       *[no] {""}
    }{ $has_model_setup ->
        [yes] {" "}The model file ({ $model_setup_source }) says: { $model_setup }
       *[no] {""}
    }
# $fixture, $desk_type, $address, $model, $universe, $unit, $unit_address, $mode_also, $unit_mode, $expected_personality
#   $mode_also: yes | no
patch-wrong-address = { $fixture } ({ $desk_type }) is patched at { $address }, but the { $model } on universe { $universe } that fits it, { $unit }, is at { $unit_address }{ $mode_also ->
        [yes] {" "}and in personality { $unit_mode } rather than { $expected_personality }
       *[no] {""}
    }. Readdress the unit or the patch so they agree.
# $fixture, $desk_type, $address, $keyed, $occupied, $occupant, $levels, $speaks_rdm, $range_state, $range, $claimants, $claim_count, $levels_date, $universe
#   $keyed: yes | no
#   $occupied: yes | no
#   $levels: yes | no
#   $speaks_rdm: yes | no
#   $range_state: free | shared | other
patch-missing = { $fixture } ({ $desk_type } at { $address }) was not found on the line{ $keyed ->
        [yes] {" "}by its RDM identity
       *[no] {""}
    }. { $occupied ->
        [yes] Its address is taken by { $occupant }.
       *[no] Nothing answers at its address.
    } { $levels ->
        [yes] The console sends levels there
       *[no] No console levels were seen there
    }, and { $speaks_rdm ->
        [yes] its fixture type speaks RDM
       *[no] its fixture type may not speak RDM
    }; { $range_state ->
        [free] its channels { $range } are free
        [shared] its channels { $range } are also claimed by { $claimants } ({ $claim_count })
       *[other] its channels { $range } are { $range_state }
    }. Levels as read on { $levels_date }, universe { $universe }.
# $universe, $fixture, $count, $last, $last_unit, $first_speaks_rdm
#   $first_speaks_rdm: yes | no
patch-quiet-from = On universe { $universe }, nothing answers from { $fixture } on: { $count ->
        [one] 1 patched fixture
       *[other] { $count } patched fixtures
    } up to { $last } ({ $last_unit }) are silent. { $first_speaks_rdm ->
        [yes] The first of them speaks RDM, so look for a break in the line just before it.
       *[no] The first of them may not speak RDM; check the line just before it by eye.
    }
# $unit, $address, $unit_mode, $occupied, $fixture, $desk_type
#   $occupied: yes | no
patch-unknown = { $unit } answers at { $address } in personality { $unit_mode } but is not in the patch{ $occupied ->
        [yes] {" "}— the patch puts { $fixture } ({ $desk_type }) there
       *[no] {""}
    }.
# $type, $count
patch-type-missing = The fixture type { $type } is not in this bench's fixture types, so { $count ->
        [one] 1 fixture of it was
       *[other] { $count } fixtures of it were
    } not checked.
# $fixture
patch-parts-split = { $fixture } is patched in parts that do not sit together, so each part was checked on its own.
# $count, $universes, $fixtures
patch-universes-unread = { $count ->
        [one] 1 universe of the patch was
       *[other] { $count } universes of the patch were
    } not read ({ $universes }), so { $fixtures ->
        [one] 1 fixture
       *[other] { $fixtures } fixtures
    } patched there went unchecked.
# $file, $error
patch-file-unreadable = { $file } could not be read as a show patch: { $error }
# $dir, $error
patch-types-unreadable = The fixture type folder { $dir } could not be read: { $error }
# $dir, $read, $skipped
patch-types-too-many = The fixture type folder { $dir } holds more than this bench will read: the first { $read } were read and { $skipped ->
        [one] 1 file was
       *[other] { $skipped } files were
    } left out.

## Device state
# $state
#   $state: locked | partial | other
state-shipping-lock = The unit is { $state ->
        [locked] shipping-locked
        [partial] partly shipping-locked
       *[other] in shipping lock state { $state }
    }: pan and tilt are held, so it will not move until the lock is released.
# $named, $description, $current, $count
#   $named: yes | no
state-locked = The unit is locked{ $named ->
        [yes] : { $description }
       *[no] {" "}(state { $current } of { $count })
    } — its settings cannot be changed over RDM until it is unlocked at the fixture.
# $state
#   $state: shutdown | standby | other
state-power-reduced = The unit is in { $state ->
        [shutdown] shutdown
        [standby] standby
       *[other] power state { $state }
    }, so it gives no light whatever the console sends. Set its power state back to normal.
# $mode, $scene, $level
#   $mode: all | scene
state-preset-playback = The unit is playing { $mode ->
        [all] all its scenes in sequence
       *[scene] scene { $scene }
    } from its own memory at level { $level }, so it ignores the console. Turn preset playback off.

## Empty preset scenes
# $use, $scene
#   $use: playback | fail | startup | other
preset-empty = { $use ->
        [playback] Preset playback
        [fail] The DMX-fail setting
        [startup] The start-up setting
       *[other] { $use }
    } points at scene { $scene }, which is not programmed, so the unit would show nothing there.

## No-signal behaviour
# $when, $mode, $level, $scene
#   $when: startup | fail
#   $mode: off | all | scene
no-signal-output = { $when ->
        [startup] At start-up without a DMX signal
       *[fail] When the DMX signal is lost
    } the unit lights up on its own: { $mode ->
        [off] every output at { $level }%
        [all] all its scenes in turn, at { $level }%
       *[scene] scene { $scene }, at { $level }%
    }. A fixture that comes on by itself on a dark stage is doing this, not failing.

## Sub-device status threshold
# $number
sub-device-threshold-none = Sub-device { $number } is set to report no status messages at all, so a fault on it would not show here.
# $number
sub-device-threshold-error = Sub-device { $number } reports errors only; its warnings and advisories are not sent.

## Communication errors on the line
# $total, $short, $length, $checksum
comms-errors = { $total ->
        [one] 1 corrupt RDM frame
       *[other] { $total } corrupt RDM frames
    } counted on its input ({ $short } short, { $length } length mismatch, { $checksum } bad checksum) — check the cable, the connectors and the termination on the way to this unit.
# $errors, $counted, $packets, $rdm_clean
#   $counted: yes | no
#   $rdm_clean: yes | no
comms-nsc-errors = { $errors ->
        [one] 1 DMX512 packet
       *[other] { $errors } DMX512 packets
    } with errors counted on its input{ $counted ->
        [yes] {" "}out of { $packets }
       *[no] {""}
    }{ $rdm_clean ->
        [yes] , while its RDM frames arrive clean — look at what sends the DMX512, not the cable
       *[no] {""}
    }.

## Identify in progress
identifying-now = The unit is identifying now; it will not show what the console sends until identify is turned off.

## Identify findings and identify walks
# $seconds
identify-timeout = Identify turns itself off after { $seconds } s.
# $uid, $error
identify-refused = { $uid }: would not identify — { $error }
# $uid, $error
identify-still-on = { $uid }: may still be identifying — it did not answer the request to stop ({ $error })
# $uid, $error
identify-label-unread = { $uid }: its label could not be read, so it was left alone — { $error }

## Counters from parameters the unit does not list
# $answers, $count
counters-unlisted = The unit answers { $answers }, though its list of supported parameters leaves { $count ->
        [one] that parameter
       *[other] those { $count } parameters
    } out.

## Known model quirks
quirk-identify-inverted = This model inverts IDENTIFY_DEVICE: it shows itself when the flag is off and rests when it is on. Nothing on the wire shows that — it reports back the flag it was given, exactly as a conformant unit would — so only the entry in its model file can tell the bench, and only a person watching the fixture could have found it.
# $reported
#   $reported: yes | no
quirk-identify-reading = { $reported ->
        [yes] Reports identifying; this model inverts the flag, so it is not — the unit is at rest. Send identify off to make it show itself.
       *[no] Reports not identifying; this model inverts the flag, so it is — the unit is the one drawing attention to itself. Send identify on to quiet it.
    }
quirk-footprint-stuck = This model's DEVICE_INFO reports the same DMX footprint in every personality, while each personality describes — and listens to — its own. Where the two disagree it is the model, not this unit mid-mode-change, and its channels are placed by the personality's footprint, larger or smaller.
quirk-label-ignored = This model does not take a label over RDM: it drops a SET of DEVICE_LABEL without the refusal E1.20 asks for, so a label sent to it times out as if the line had gone quiet. The label is still sent, in case this unit's firmware takes it.
# $quirk
quirk-unknown = { $quirk }: a quirk this bench does not know how to act on, so nothing here is corrected for it. The PID library is newer than this build, or the entry is a typo.

## Lifetime counts beside the counters
# $counter, $reported, $lifetime, $from, $pid, $number, $name
#   $counter: device_hours | lamp_hours | lamp_strikes | other
#   $from: pid | other
lifetime-counter-reset = { $counter ->
        [device_hours] Device hours read { $reported } h
        [lamp_hours] Lamp hours read { $reported } h
        [lamp_strikes] Lamp strikes read { $reported }
       *[other] Power cycles read { $reported }
    }, against the unit's own lifetime count of { $lifetime } ({ $from ->
        [pid] PID { $pid }
       *[other] sensor { $number }, “{ $name }”
    }). The counter was reset at some point. That is not a fault, but the lifetime is the figure for wear, a warranty or a price.
# $counter, $lifetime, $ceiling, $number
#   $counter: device_hours | lamp_hours | lamp_strikes | other
lifetime-near-ceiling = { $counter ->
        [device_hours] The lifetime hours
        [lamp_hours] The lifetime lamp hours
        [lamp_strikes] The lifetime lamp strikes
       *[other] The lifetime power cycles
    } ({ $lifetime }) are near { $ceiling }, the most sensor { $number } can hold. Past it the count wraps, so a lower figure at the next visit is a wrap, not a reset.
# $counter, $number, $name, $ceiling
#   $counter: device_hours | lamp_hours | lamp_strikes | other
lifetime-past-ceiling = { $counter ->
        [device_hours] The lifetime hours
        [lamp_hours] The lifetime lamp hours
        [lamp_strikes] The lifetime lamp strikes
       *[other] The lifetime power cycles
    } in sensor { $number }, “{ $name }”, read below zero: the count has passed { $ceiling }, the most a sensor can hold, and wrapped. The lifetime is more than { $ceiling }; how much more, the sensor cannot say.
# $counter, $before, $past, $after, $ceiling
#   $counter: device_hours | lamp_hours | lamp_strikes | other
#   $past: yes | other
lifetime-wrapped = { $counter ->
        [device_hours] Lifetime hours
        [lamp_hours] Lifetime lamp hours
        [lamp_strikes] Lifetime lamp strikes
       *[other] Lifetime power cycles
    } fell from { $before } to { $past ->
        [yes] below zero
       *[other] { $after }
    } since the previous visit. A sensor's count wraps past { $ceiling }, so this is a wrap, not a reset.

## Identity beside the unit's own name
# $name
identity-model-file = Model file: { $name }. The name above is the unit's own; this is what the bench's model file calls the model it matched.
identity-placeholder-model = Matched on model ID 0x0000, a placeholder: any product on the same firmware would match this file, so its name is a claim made from one unit, not the unit's word.
# $labelled, $id, $label
#   $labelled: no | other
identity-unregistered = { $labelled ->
        [no] Manufacturer ID { $id } is registered to no one.
       *[other] Manufacturer ID { $id } is registered to no one: “{ $label }” is the unit's own word, over an ID that is nobody's.
    }

## Self-tests
# $named, $number, $name
#   $named: yes | no
self-test-which = { $named ->
        [yes] Self-test { $number } ({ $name })
       *[no] Self-test { $number }
    }
# $labelled, $result
#   $labelled: yes | no
self-test-result-suffix = { $labelled ->
        [yes] : { $result }
       *[no] {""}
    }
# $named, $number, $name, $labelled, $result
self-test-failed = { self-test-which } failed{ self-test-result-suffix }.
# $named, $number, $name, $labelled, $result
self-test-result = { self-test-which } finished with a result to read{ self-test-result-suffix }.
# $named, $number, $name, $ends
#   $ends: yes | no
self-test-running = { self-test-which } is running and holds the outputs while it does{ $ends ->
        [yes] ; it ends on its own
       *[no] {" "}until it is stopped
    }.

## Orientation
# $axes
#   $axes: both | pan | tilt | other
orientation-inverted = { $axes ->
        [both] Pan and tilt are
        [pan] Pan is
        [tilt] Tilt is
       *[other] { $axes } is
    } inverted, so the fixture moves the other way from what the console expects.
orientation-swapped = Pan and tilt are swapped, so the console's pan moves the tilt and the other way round.

## Dimmer settings
# $hours
dimmer-burn-in = Burn-in is on for { $hours ->
        [one] 1 more hour
       *[other] { $hours } more hours
    }: the output is held up for a new lamp and does not follow the console until it ends.
# $percent
dimmer-topset = The maximum level is set to { $percent }%, so the output never reaches full.
# $percent
dimmer-preheat = Preheat is on at { $percent }%: the lamp is kept warm and glows faintly even at zero.

## Status messages (the E1.20 Appendix B texts, and status queues not read)
status-unread = The unit's status messages could not be read, so a fault it is holding would not show here.
status-unread-out-of-time = The unit's status messages were not asked for, because the read ran out of time first; a fault it is holding would not show here.
# $count
status-collected-earlier = { $count ->
        [one] One status message here was collected by an earlier read and is shown again: a unit gives each status message only once, so it stands until the unit reports it cleared.
       *[other] { $count } status messages here were collected by earlier reads and are shown again: a unit gives each status message only once, so they stand until the unit reports them cleared.
    }
# $slot
status-cal-fail = { $slot } failed calibration
# $slot
status-sens-not-found = { $slot } sensor not found
# $slot
status-sens-always-on = { $slot } sensor always on
# $slot
status-feedback-error = { $slot } feedback error
# $slot
status-index-error = { $slot } index circuit error
status-lamp-doused = Lamp doused
status-lamp-strike = Lamp failed to strike
status-lamp-access-open = Lamp access open
status-lamp-always-on = Lamp on without command
# $d1, $d2, $unit
status-overtemp = Sensor { $d1 } over temperature at { $d2 } { $unit }
# $d1, $d2, $unit
status-undertemp = Sensor { $d1 } under temperature at { $d2 } { $unit }
# $d1
status-sens-out-range = Sensor { $d1 } out of range
# $d1, $d2
status-overvoltage-phase = Phase { $d1 } over voltage at { $d2 } V
# $d1, $d2
status-undervoltage-phase = Phase { $d1 } under voltage at { $d2 } V
# $d1, $d2
status-overcurrent = Phase { $d1 } over current at { $d2 } A
# $d1, $d2
status-undercurrent = Phase { $d1 } under current at { $d2 } A
# $d1, $d2
status-phase = Phase { $d1 } is at { $d2 }°
# $d1
status-phase-error = Phase { $d1 } error
# $d1
status-amps = { $d1 } A
# $d1
status-volts = { $d1 } V
status-dimslot-occupied = No dimmer
status-breaker-trip = Tripped breaker
# $d1
status-watts = { $d1 } W
status-dim-failure = Dimmer failure
status-dim-panic = Dimmer panic mode
status-load-failure = Lamp or cable failure
# $slot
status-ready = { $slot } ready
# $slot
status-not-ready = { $slot } not ready
# $slot
status-low-fluid = { $slot } low fluid
status-eeprom-error = EEPROM error
status-ram-error = RAM error
status-fpga-error = FPGA programming error
# $pid, $d2
status-proxy-broadcast-dropped = Proxy dropped a broadcast: PID { $pid } at transaction { $d2 }
# $code
status-asc-rx-ok = DMX alternate start code { $code } received OK
# $id, $d1, $d2
status-unknown = Status { $id } ({ $d1 }, { $d2 })

## Rollup notes
rollup-without-status = This rests on the findings and sensors alone: the unit's status messages were not read.

## Monitor events
# $sub_device, $name, $from, $to, $value, $unit
#   $from: ok | warning | error | other
#   $to: ok | warning | error | other
delta-sensor-severity = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }{" "}
    }{ $name }: { $from ->
        [ok] OK
        [warning] WARNING
        [error] ERROR
       *[other] { $from }
    } → { $to ->
        [ok] OK
        [warning] WARNING
        [error] ERROR
       *[other] { $to }
    } ({ $value } { $unit })
# $type, $named, $name, $text
#   $named: yes | no
delta-status-appeared = { $type } { $named ->
        [yes] { $name }
       *[no] status
    }: { $text }
# $named, $name, $text
#   $named: yes | no
delta-status-cleared = cleared { $named ->
        [yes] { $name }
       *[no] status
    }: { $text }
# $field, $from, $to
#   $field: start_address | personality | other
delta-config-changed = { $field ->
        [start_address] DMX start address
        [personality] DMX personality
       *[other] { $field }
    } changed { $from } → { $to }
# $what, $decoded, $value, $hex
#   $decoded: yes | no
delta-queued-message = device reported { $what }{ $decoded ->
        [yes] : { $value }
       *[no] {" "}= { $hex }
    }
# $from, $to, $short, $length, $checksum
delta-comms-errors = corrupt frames on DMX input { $from } → { $to } ({ $short } short, { $length } length mismatch, { $checksum } bad checksum)
# $from, $to
delta-dmx-errors = DMX512 packets with errors { $from } → { $to }
delta-device-silent = device stopped responding
delta-device-back = device responding again
delta-answered-late = device answered late — past the usual wait, where E1.20 allows 2 ms; heard, so not counted as silent
delta-missed-request = a request went unanswered and was answered when asked again — a dropped request, not counted as silent

## Comparing two snapshots
# $before, $after
compare-different-unit = these are two different fixtures: { $before } then { $after } — not one unit over time
# $from, $to
#   $from: ok | warning | error | other
#   $to: ok | warning | error | other
compare-rollup = overall { $from ->
        [ok] OK
        [warning] WARNING
        [error] ERROR
       *[other] { $from }
    } → { $to ->
        [ok] OK
        [warning] WARNING
        [error] ERROR
       *[other] { $to }
    }
# $sub_device, $severity, $text
#   $severity: ok | warning | error | other
compare-finding-appeared = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }:{" "}
    }new { $severity ->
        [ok] note
        [warning] warning
        [error] error
       *[other] finding
    }: { $text }
# $sub_device, $text
compare-finding-cleared = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }:{" "}
    }no longer: { $text }
# $type, $named, $name, $text
#   $named: yes | no
compare-status-appeared = new { $type } { $named ->
        [yes] { $name }
       *[no] status
    }: { $text }
# $named, $name, $text
#   $named: yes | no
compare-status-cleared = cleared { $named ->
        [yes] { $name }
       *[no] status
    }: { $text }
# $sub_device, $name, $from, $to, $unit, $crossed, $severity_from, $severity_to
#   $crossed: yes | no
#   $severity_from: ok | warning | error | other
#   $severity_to: ok | warning | error | other
compare-sensor = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }{" "}
    }{ $name }: { $from } → { $to } { $unit }{ $crossed ->
        [yes] {" "}({ $severity_from ->
                [ok] OK
                [warning] WARNING
                [error] ERROR
               *[other] { $severity_from }
            } → { $severity_to ->
                [ok] OK
                [warning] WARNING
                [error] ERROR
               *[other] { $severity_to }
            })
       *[no] {""}
    }
# $sub_device, $name, $side
#   $side: before | after
compare-sensor-only-in = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }{" "}
    }sensor { $name } is { $side ->
        [before] gone — it was in the earlier report only
       *[after] new — it was not in the earlier report
    }
# $field, $from, $to
#   $field: start_address | personality | footprint | other
compare-config-changed = { $field ->
        [start_address] DMX start address
        [personality] DMX personality
        [footprint] DMX footprint
       *[other] { $field }
    } changed { $from } → { $to }
# $from, $to
compare-software-changed = firmware changed "{ $from }" → "{ $to }"
# $had, $from, $has, $to
#   $had: yes | no
#   $has: yes | no
compare-label-changed = device label { $had ->
        [yes] "{ $from }"
       *[no] unset
    } → { $has ->
        [yes] "{ $to }"
       *[no] unset
    }
# $counter, $from, $to, $delta
#   $counter: device_hours | lamp_hours | lamp_strikes | power_cycles | other
compare-counter = { $counter ->
        [device_hours] device hours
        [lamp_hours] lamp hours
        [lamp_strikes] lamp strikes
        [power_cycles] power cycles
       *[other] { $counter }
    } { $from } → { $to } ({ $delta ->
        [0] no change
       *[other] { $delta } since
    })
# $what, $decoded, $value, $hex
#   $decoded: yes | no
compare-queued = changed at the device since: { $what }{ $decoded ->
        [yes] : { $value }
       *[no] {" "}= { $hex }
    }
# $field, $had, $from, $has, $to
#   $field: shipping_lock | lamp_on_mode | lamp_state | power_state | preset_playback | lock_state | dmx_fail_mode | dmx_startup_mode | identify_mode | preset_merge_mode | other
#   $had: yes | no
#   $has: yes | no
compare-reading-changed = { $field ->
        [shipping_lock] shipping lock
        [lamp_on_mode] lamp-on mode
        [lamp_state] lamp state
        [power_state] power state
        [preset_playback] preset playback
        [lock_state] lock
        [dmx_fail_mode] DMX-fail behavior
        [dmx_startup_mode] start-up behavior
        [identify_mode] identify mode
        [preset_merge_mode] preset merge mode
       *[other] { $field }
    }: { $had ->
        [yes] { $from }
       *[no] not reported
    } → { $has ->
        [yes] { $to }
       *[no] not reported
    }
# $text
compare-problem-appeared = new problem: { $text }
# $text
compare-problem-cleared = no longer a problem: { $text }
# $number, $side
#   $side: before | after
compare-sub-device-only-in = sub-device { $number } is { $side ->
        [before] gone — it was in the earlier report only
       *[after] new — it was not in the earlier report
    }

## Per-parameter problems
# $sub_device
problem-prefix = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }:{" "}
    }
# $sub_device, $what, $reason, $hex, $name, $explained, $description
#   $explained: yes | no
problem-refused = { problem-prefix }{ $what }: refused — { nack-meaning }{ $explained ->
        [yes] {" "}("{ $description }")
       *[no] {""}
    }
# $sub_device, $what, $error
problem-failed = { problem-prefix }{ $what }: could not be read — { $error }
# $sub_device, $what
problem-answered-late = { problem-prefix }{ $what }: answered late — past the usual wait, where E1.20 allows 2 ms; the reading stands
# $sub_device, $what
problem-asked-twice = { problem-prefix }{ $what }: ignored, then answered when asked again — a dropped request; the reading stands
# $sub_device, $error
problem-queued-status-payload = { problem-prefix }STATUS_MESSAGES: the reply could not be decoded — { $error }
# $number, $count
problem-sub-device-gap = Sub-device { $number } did not answer, though the unit counts { $count ->
        [one] 1 sub-device
       *[other] { $count } sub-devices
    } — a gap in its numbering.
# $first, $last, $count
problem-sub-device-gaps = Sub-devices { $first }–{ $last } did not answer, though the unit counts { $count ->
        [one] 1 sub-device
       *[other] { $count } sub-devices
    } — a gap in its numbering.
# $number, $error
problem-sub-device-info = Sub-device { $number }: its DEVICE_INFO could not be read — { $error }
# $count, $max
problem-sub-device-count-out-of-range = The unit counts { $count } sub-devices, more than the { $max } RDM allows.
# $count, $read
problem-sub-devices-capped = The unit counts { $count } sub-devices; only the first { $read } were read.
# $minutes
problem-out-of-time = The read ran out of its { $minutes ->
        [one] 1 minute
       *[other] { $minutes } minutes
    }: what it had not reached by then is missing from this report.
# $count, $answered, $scan_to
problem-sub-devices-missing = The unit counts { $count ->
        [one] 1 sub-device
       *[other] { $count } sub-devices
    }, but only { $answered } answered when every number up to { $scan_to } was asked.
# $sub_device, $what, $sent, $shown
problem-url-cut = { problem-prefix }{ $what }: { $sent } bytes long; only the first { $shown } are given here, and the saved report has all of it
# $sub_device, $what, $declared, $read
problem-enum-labels-truncated = { problem-prefix }{ $what }: its description declares { $declared } labels, but only { $read } could be read
# $sub_device, $what, $error
problem-metadata-not-json = { problem-prefix }{ $what }: the parameter description is not JSON — { $error }
# $sub_device, $what, $pid
problem-metadata-wrong-pid = { problem-prefix }{ $what }: the parameter description is for another parameter ({ $pid })
# $sub_device, $what, $inner, $wire
problem-metadata-wrong-version = { problem-prefix }{ $what }: the parameter description gives version { $inner }, the reply { $wire }
# $sub_device, $what, $described, $device
problem-metadata-wrong-manufacturer = { problem-prefix }{ $what }: the parameter description is for manufacturer { $described }, the device is { $device }
# $sub_device, $what, $error
problem-metadata-schema = { problem-prefix }{ $what }: the parameter description does not follow the metadata schema — { $error }
# $sub_device, $what, $rule
problem-metadata-rule = { problem-prefix }{ $what }: the parameter description breaks a rule of its format — { $rule }
# $sub_device, $what, $bytes
problem-metadata-leftover = { problem-prefix }{ $what }: { $bytes ->
        [one] 1 byte
       *[other] { $bytes } bytes
    } left over after the value its description gives
# $sub_device, $what, $error
problem-metadata-decode = { problem-prefix }{ $what }: the value could not be read by its description — { $error }

## Meaning of a NACK reason
# $reason, $hex, $name
#   $reason: unknown_pid | format_error | hardware_fault | proxy_reject | write_protect | unsupported_command_class | data_out_of_range | buffer_full | packet_size_unsupported | sub_device_out_of_range | proxy_buffer_full | action_not_supported | endpoint_number_invalid | invalid_endpoint_mode | unknown_uid | unknown_scope | invalid_static_config_type | invalid_ipv4_address | invalid_ipv6_address | invalid_port | device_absent | sensor_out_of_range | sensor_fault | packing_not_supported | error_in_packed_list_transaction | proxy_drop | all_call_set_fail | other | named
nack-meaning = { $reason ->
        [unknown_pid] the device does not implement this parameter
        [format_error] the device could not make sense of the request data
        [hardware_fault] an internal hardware fault stopped the device complying
        [proxy_reject] the proxy in front of the device rejected the request
        [write_protect] the setting is normally writable but is blocked at the moment
        [unsupported_command_class] not valid for this command — usually a parameter that can be read but not set
        [data_out_of_range] the value is out of range or not supported
        [buffer_full] the device's buffer or queue has no free space
        [packet_size_unsupported] the message is larger than the device can buffer
        [sub_device_out_of_range] no such sub-device
        [proxy_buffer_full] the proxy's buffer is full and cannot hold more queued or status messages
        [action_not_supported] the device does not support that action
        [endpoint_number_invalid] no such endpoint
        [invalid_endpoint_mode] the endpoint is in a mode that does not allow this
        [unknown_uid] the device does not recognize that UID
        [unknown_scope] the component is not part of that RDMnet scope
        [invalid_static_config_type] the static configuration type is invalid
        [invalid_ipv4_address] the IPv4 address is invalid
        [invalid_ipv6_address] the IPv6 address is invalid
        [invalid_port] the port number is invalid
        [device_absent] the sub-device or sensor addressed is absent
        [sensor_out_of_range] no such sensor
        [sensor_fault] the sensor is faulty
        [packing_not_supported] this parameter cannot be carried in a packed message
        [error_in_packed_list_transaction] an item in the packed list failed
        [proxy_drop] the proxy lost the device's reply
        [all_call_set_fail] the SET to every sub-device at once failed
       *[other] NACK { $hex }
    }{ $reason ->
        [other] {""}
       *[named] {" "}({ $name })
    }

## A setting's value in words
# $state, $code
#   $state: unlocked | locked | partial | unknown
reading-shipping-lock = { $state ->
        [unlocked] unlocked
        [locked] locked
        [partial] partially locked
       *[unknown] unknown ({ $code })
    }
# $state, $code
#   $state: full-off | shutdown | standby | normal | unknown
reading-power-state = { $state ->
        [full-off] full off
        [shutdown] shutdown
        [standby] standby
        [normal] normal
       *[unknown] unknown ({ $code })
    }
# $state, $code
#   $state: off | on | strike | standby | not-present | error | unknown
reading-lamp-state = { $state ->
        [off] off
        [on] on
        [strike] striking
        [standby] standby
        [not-present] not present
        [error] error
       *[unknown] unknown ({ $code })
    }
# $mode, $code
#   $mode: off | dmx | on | after-cal | unknown
reading-lamp-on-mode = { $mode ->
        [off] off until told to strike
        [dmx] strike on DMX
        [on] strike at power-up
        [after-cal] strike after calibration
       *[unknown] unknown ({ $code })
    }
# $mode, $code
#   $mode: quiet | loud | unknown
reading-identify-mode = { $mode ->
        [quiet] quiet
        [loud] loud
       *[unknown] unknown ({ $code })
    }
# $mode, $code
#   $mode: default | htp | ltp | dmx-only | other
reading-merge-mode = { $mode ->
        [default] preset overrides DMX512
        [htp] HTP
        [ltp] LTP
        [dmx-only] DMX512 only, presets ignored
        [other] other
       *[other] unknown ({ $code })
    }
# $status, $code
#   $status: no-support | not-run | aborted | active | pass | fail | no-analysis | result-code | other | unknown
reading-self-test-status = { $status ->
        [no-support] not reported
        [not-run] not run since power-up
        [aborted] aborted
        [active] running
        [pass] passed
        [fail] failed
        [no-analysis] complete (no analysis)
        [result-code] complete (see result code)
        [other] other (see manufacturer)
       *[unknown] unknown ({ $code })
    }
# $mode, $scene
#   $mode: off | all | scene
reading-preset-scene = { $mode ->
        [off] off (live DMX512)
        [all] all scenes in sequence
       *[scene] scene { $scene }
    }
# $mode, $scene, $level
#   $mode: off | other
reading-preset-playback = { $mode ->
        [off] { reading-preset-scene }
       *[other] { reading-preset-scene }, level { $level }
    }
# $state, $code
#   $state: empty | programmed | factory | unknown
reading-preset-programmed = { $state ->
        [empty] not programmed
        [programmed] programmed
        [factory] factory programmed (read-only)
       *[unknown] unknown ({ $code })
    }
# $contiguous, $base, $footprint
#   $contiguous: yes | no
reading-block-address = { $contiguous ->
        [yes] modules addressed as one block from { $base }, { $footprint } slots
       *[no] modules not addressed as one block ({ $footprint } slots in all)
    }
# $locked, $named, $description, $current, $count
#   $locked: no | yes
#   $named: yes | no
reading-lock-state = { $locked ->
        [no] unlocked
       *[yes] locked{ $named ->
            [yes] : { $description }
           *[no] {" "}(state { $current } of { $count })
        }
    }
# $delay, $whole, $tenth
reading-no-signal-when = { $delay ->
        [0] immediately
       *[other] after { reading-tenths }
    }
# $whole, $tenth
reading-tenths = { $whole }.{ $tenth } s
# $hold_forever, $dark, $delay, $whole, $tenth, $mode, $level, $full, $scene, $hold_infinite, $hold_whole, $hold_tenth
#   $hold_forever: yes | no
#   $dark: yes | no
#   $mode: off | other
#   $full: yes | no
#   $hold_infinite: yes | no
reading-no-signal = { $hold_forever ->
        [yes] hold last look indefinitely
       *[no] { $dark ->
            [yes] go dark { reading-no-signal-when }
           *[no] { $mode ->
                [off] all outputs to { $level }%
               *[other] { $full ->
                    [yes] { reading-preset-scene }
                   *[no] { reading-preset-scene } at { $level }%
                }
            } { reading-no-signal-when }, { $hold_infinite ->
                [yes] held indefinitely
               *[no] held for { $hold_whole }.{ $hold_tenth } s
            }
        }
    }
# $percent
reading-level = { $percent }%
# $split, $rising, $falling, $holds
#   $split: no | yes
#   $holds: yes | no
reading-minimum-level = { $split ->
        [no] { $rising }%
       *[yes] { $rising }% rising / { $falling }% falling
    } ({ $holds ->
        [yes] holds there below it
       *[no] switches off below it
    })
# $current, $count, $hz_known, $hz
#   $hz_known: yes | no
reading-numbered-position = { $current } of { $count }{ $hz_known ->
        [yes] , { $hz } Hz
       *[no] {""}
    }
# $labelled, $label, $current, $count, $hz_known, $hz
#   $labelled: yes | no
reading-numbered = { $labelled ->
        [yes] { $label } ({ reading-numbered-position })
       *[no] { reading-numbered-position }
    }
# $labelled, $label, $number
#   $labelled: yes | no
reading-personality = { $labelled ->
        [yes] { $label } ({ $number })
       *[no] personality { $number }
    }
# $on
#   $on: yes | no
reading-on-off = { $on ->
        [yes] on
       *[no] off
    }

## Queued messages
# $address
queued-dmx-start-address = DMX start address { $address }
# $current, $count
queued-dmx-personality = personality { $current } of { $count }
# $label
queued-device-label = device label "{ $label }"
# $state, $code
queued-lamp-state = lamp { reading-lamp-state }
# $mode, $code
queued-lamp-on-mode = lamp on mode: { reading-lamp-on-mode }
# $state, $code
queued-power-state = power state { reading-power-state }
# $mode, $scene, $level
queued-preset-playback = preset playback { reading-preset-scene }, level { $level }
# $on
#   $on: yes | no
queued-identify = identify { $on ->
        [yes] on
       *[no] off
    }
# $number, $raw
queued-sensor-value = sensor { $number } reads { $raw } (raw)
# $seconds
queued-identify-timeout = { $seconds ->
        [0] identify timeout off
       *[other] identify timeout { $seconds } s
    }
# $on
#   $on: yes | no
queued-power-off-ready = power-off ready: { $on ->
        [yes] on
       *[no] off
    }
# $on
#   $on: yes | no
queued-pan-invert = pan invert { $on ->
        [yes] on
       *[no] off
    }
# $on
#   $on: yes | no
queued-tilt-invert = tilt invert { $on ->
        [yes] on
       *[no] off
    }
# $on
#   $on: yes | no
queued-pan-tilt-swap = pan/tilt swap { $on ->
        [yes] on
       *[no] off
    }
# $on
#   $on: yes | no
queued-display-invert = display invert { $on ->
        [yes] on
       *[no] off
    }
# $level
queued-display-level = display level { $level }
# $hours
queued-device-hours = { $hours } device hours
# $hours
queued-lamp-hours = { $hours } lamp hours
# $strikes
queued-lamp-strikes = { $strikes } lamp strikes
# $cycles
queued-power-cycles = { $cycles } power cycles
# $state, $code
queued-shipping-lock = shipping lock { reading-shipping-lock }
# $set, $number
#   $set: no | yes
queued-unit-number = { $set ->
        [no] unit number cleared
       *[yes] unit number { $number }
    }
# $locked, $named, $description, $current, $count
queued-lock-state = { reading-lock-state }
# $hold_forever, $dark, $delay, $whole, $tenth, $mode, $level, $full, $scene, $hold_infinite, $hold_whole, $hold_tenth
queued-dmx-fail-mode = on DMX loss: { reading-no-signal }
# $hold_forever, $dark, $delay, $whole, $tenth, $mode, $level, $full, $scene, $hold_infinite, $hold_whole, $hold_tenth
queued-dmx-startup-mode = at start-up without DMX: { reading-no-signal }
# $hours
queued-burn-in = { $hours ->
        [0] burn-in stopped
       *[other] burn-in started, { $hours } h
    }
# $percent
queued-minimum-level = minimum level { reading-level }
# $percent
queued-maximum-level = maximum level { reading-level }
# $index
queued-curve = curve { $index }
# $index
queued-output-response-time = output response time { $index }
# $index
queued-modulation-frequency = modulation frequency { $index }
# $mode, $code
queued-identify-mode = identify mode { reading-identify-mode }
# $on
#   $on: yes | no
queued-power-on-self-test = power-on self-test { $on ->
        [yes] on
       *[no] off
    }
# $mode, $code
queued-preset-merge-mode = preset merge mode: { reading-merge-mode }
# $contiguous, $base, $footprint
queued-block-address = { reading-block-address }
# $scene, $state, $code
queued-preset-status = scene { $scene } { reading-preset-programmed }

## Scans
# $uid
scan-skipped-seen-before = { $uid }: scanned on this bench before — left alone, since something new is plugged in
# $uid
scan-skipped-not-asked-for = { $uid }: another fixture was asked for
# $uid, $minutes
scan-skipped-out-of-time = { $uid }: not read — the scan had used the { $minutes } minutes it is allowed
# $uid
scan-skipped-left-alone = { $uid }: not read — the technician left this unit alone
# $uid
scan-skipped-stopped = { $uid }: not read — the scan was stopped before it got to this one
# $uid, $error
scan-failed = { $uid }: no report — { $error }
# $uid, $error
scan-not-saved = { $uid }: scanned, but the report could not be saved ({ $error })
# $error
scan-line-not-saved = who answered discovery could not be recorded ({ $error }) — the next scan will not know who is missing
# $count
scan-complaint-not-filed = The complaint was not filed: { $count ->
        [0] no fixture was scanned
        [one] 1 fixture was scanned
       *[other] { $count } fixtures were scanned
    }, and a complaint is about one unit. Scan that unit by its UID to file it.

## DMX output and hold
# $count
dmx-holding = Holding { $count ->
        [one] 1 channel
       *[other] { $count } channels
    } on the line.
# $count, $uid
dmx-holding-fixture = Holding { $count ->
        [one] 1 channel
       *[other] { $count } channels
    } on { $uid }.
dmx-holding-zero = Holding every slot at zero — which is signal, not silence: the fixture rests rather than falling into its DMX fail mode.
dmx-stopped = Output ended, and the line is as it was before. The fixture sees no signal now, so it does whatever its DMX fail mode says — which may be to hold the last look rather than go dark.
dmx-stopped-at-zero = Output ended: the node was sent every slot at zero and then nothing more. A node repeats its last frame for as long as its failsafe says, so the fixture is left with signal at zero rather than no signal.
dmx-stopped-nothing-held = Output ended, and no frame at zero was sent: Veltrix was not holding output on this node, so the node shows what it showed before.
# $why
dmx-stopped-already-ended = Output ended, and no frame at zero was sent now: Veltrix's output there had already ended — { $why }.
# $error
dmx-taken = Output ended without Veltrix ending it — { $error }.
# $uid, $channel, $footprint
dmx-beyond-footprint = { $uid }: channel { $channel } is past this fixture's footprint of { $footprint }, so it does not read it. The level is on the wire all the same.
# $slots
dmx-short-frame = The frame ends at slot { $slots } rather than running to 512, because some units miss RDM requests while a long frame is on the line. Anything patched past slot { $slots } sees no signal; send a full frame to see what this unit does under one.
dmx-full-frame = A full frame is going out — all 512 slots, as a console sends. If RDM starts going unanswered with it and not with the frame ending at the fixture, this unit misses requests under a long frame.

## Channel walks
# $file
walk-from-profile = The fixture reports no slot table, so its channels are named from its model file ({ $file }), written down from the manual — not read from the fixture.
walk-unnamed = The fixture reports no slot table and the PID library has no file for its model, so its channels are unnamed and each is shown at 0, half and full. A channel is not sent anything until its turn.
walk-unlit = This channel may show nothing on its own: nothing on this fixture is known to make the light it acts on. Skip it rather than fail it if nothing changes.
# $name, $channel
walk-not-by-eye = { $name } (channel { $channel }) is not walked: what it changes does not show in a level held still, so it cannot be judged by eye. It stays at its starting level.
# $count, $levels
walk-unseen = { $count ->
        [one] One level of this channel has not been put up yet: { $levels }. A pass now covers it unseen.
       *[other] { $count } levels of this channel have not been put up yet: { $levels }. A pass now covers them unseen.
    }
# $count, $passed, $failed, $skipped, $unmarked
walk-summary = { $count ->
        [one] 1 channel
       *[other] { $count } channels
    }: { $passed } passed, { $failed } failed, { $skipped } skipped{ $unmarked ->
        [0] .
       *[other] , { $unmarked } not checked.
    }
# $field, $uid, $to, $from
#   $field: start_address | personality | footprint
walk-fixture-changed = The { $field ->
        [start_address] start address
        [personality] personality
       *[footprint] footprint
    } of { $uid } is { $to } now, where the report the walk was planned from says { $from } — the walk's channels are that report's, so on the fixture as it is now it would drive the wrong ones, and nothing was driven. Take the report again and start the walk from it.
# $error
walk-output-not-ended = Output may not have ended — { $error }. Check the fixture is dark before it leaves the bench.
# $error
walk-output-taken = The level shown is no longer on the wire — { $error }. Nothing was marked, because what the fixture shows now is not that level. Show the channel again once the line is free, or finish the walk.

## Watches
watch-no-fixtures = nothing answered discovery on this line — check that the fixture has power and that the DMX lead is in its input
# $count, $uids
watch-several-fixtures = { $count } fixtures are on the line ({ $uids }) — say which one
# $count, $uids
watch-left-alone = { $count ->
        [one] { $uids } is left alone on this bench, so it was not watched — choose it in Veltrix first
       *[other] { $uids } are left alone on this bench, so they were not watched — choose them in Veltrix first
    }
watch-all-left-alone = every unit on this line is left alone on this bench, so there is nothing to watch — choose the units to watch in Veltrix first
# $uid, $error
watch-poll-failed = { $uid }: the watch stopped early — { $error }
# $uid, $error
watch-not-saved = { $uid }: watched, but the session could not be saved ({ $error })
# $uid, $folder, $file
watch-record-gone = { $uid }: the folder { $folder } was removed while the monitor ran, and this session's record { $file } went with it — nothing more of the session is saved
# $uid, $error
watch-baseline-failed = { $uid }: answered discovery but not its report, so it was not watched — { $error }
watch-attached = Veltrix's monitor view was already watching this fixture, so this is the technician's session rather than a new one — it started before this request and the summary covers all of it
watch-taken-over = the technician's monitor view took this session over partway through; the summary is what the fixture did up to that point
# $count, $uids
watch-attached-line = Veltrix's monitor view was already watching { $count } units ({ $uids }), so this is the technician's session rather than a new one — it started before this request and the summary covers all of it

## Load tests
# $uid, $error
load-not-saved = { $uid }: the load test ran, but could not be filed for the repair sheet ({ $error })
# $uid
load-no-sensors = { $uid } reports no sensors, so driving it would tell this bench nothing it can read — and driving a fixture is only worth doing for the measurement. Put it up by hand from Veltrix or `veltrix dmx` and watch the fixture itself.
# $uid
load-no-footprint = { $uid } takes no DMX slots at all, on itself or on any module, so there is nothing here to drive.
# $count
load-drove-modules = This device takes no DMX slots of its own — its { $count } modules are what is addressed (§10.5.1) — so every module's channels were driven rather than one block from the root's address.
# $uid, $moved, $count, $status
load-moved = { $uid }: { $moved } of { $count } { $count ->
        [one] sensor
       *[other] sensors
    } moved under output{ $status ->
        [0] {""}
        [one] , and a condition appeared that was not there at idle
       *[other] , and { $status } conditions appeared that were not there at idle
    }.
# $uid, $count
load-nothing-moved = { $uid }: none of its { $count } { $count ->
        [one] sensor
       *[other] sensors
    } moved and nothing new was reported — which is inconclusive rather than a fault. A sensor slower than the hold, a personality that ignores these slots and a fixture that is simply well all read the same way from here.
load-correlation = What moved is not proof of why: a fixture still cooling down or warming up from the last time it ran reads the same way from here. A sensor that only moves when the level goes up, over more than one hold, is the finding worth standing on.
# $channels, $level, $seconds
load-held = Held every one of { $channels } { $channels ->
        [one] slot
       *[other] slots
    } at { $level } for { $seconds } s, then ended output.
# $channels, $level, $seconds
load-held-others = Held the other { $channels } { $channels ->
        [one] slot
       *[other] slots
    } at { $level } for { $seconds } s, then ended output.
# $level, $seconds, $count, $slots
load-held-slots = Held the footprint at { $level } for { $seconds } s — { $count ->
        [one] one channel
       *[other] { $count } channels
    } at a level of { $count ->
        [one] its own
       *[other] their own
    } ({ $slots }) — then ended output.
# $uid, $level
load-unmapped = { $uid } publishes no SLOT_INFO, so every slot of its footprint went to { $level } without knowing which is a dimmer and which a color macro, program or mode channel. On a fixture that has one, full selects something other than output — an ADJ 5PX held this way lit UV only and climbed a sixth as far. If the fixture did not look fully lit while this ran, hold those channels at a level of their own and run it again.
# $slots, $personality, $file
load-profile-plan = Held { $slots } rather than at full, from this model's file for personality { $personality } ({ $file }).
# $slots, $personality, $file
load-profile-plan-unsigned = Held { $slots } rather than at full, from this model's file for personality { $personality } ({ $file }) — a model file the signed library does not list, placed on this bench by hand, restored from a backup or edited since it was downloaded.
# $uid, $count, $level, $slots
load-slot-rest = { $uid }'s own slot table says full is not output on { $count ->
        [one] one channel
       *[other] { $count } channels
    } — a macro, color wheel, effect or control — so { $count ->
        [one] it was
       *[other] they were
    } held at the fixture's default, or 0 where it gives none, rather than at { $level }: { $slots }.
# $file, $personality, $profile_footprint, $footprint
load-profile-plan-mismatch = This model's file ({ $file }) has a load plan for personality { $personality }, but gives it { $profile_footprint } slots where this unit says { $footprint } — the firmware has probably renumbered its personalities, so the plan was not used and every slot went to the same level.
# $file, $personality, $channel, $footprint
load-profile-plan-outside = This model's file ({ $file }) has a load plan for personality { $personality } that names channel { $channel }, outside its { $footprint } slots — on a live line that is another fixture's channel, so the plan was not used and every slot went to the same level.
# $uid, $footprint, $channel
load-slot-outside = { $uid } takes { $footprint } DMX { $footprint ->
        [one] slot
       *[other] slots
    }, counted from its start address, and channel { $channel } is not one of them — on a live line it would be another fixture's, so nothing was driven. Name channels from 1 to { $footprint }.
# $channel, $uid
load-slot-outside-modules = Channel { $channel } is not on any of { $uid }'s modules — its channels are absolute DMX, one module's footprint after another, and on a live line this one would be another fixture's, so nothing was driven.
# $uid, $count, $channels, $footprint
load-slot-info-outside = { $uid }'s slot table names { $count ->
        [one] channel
       *[other] channels
    } { $channels }, past its own { $footprint } slots — on a live line { $count ->
        [one] that is
       *[other] those are
    } another fixture's, so { $count ->
        [one] it was
       *[other] they were
    } left out of the hold. The fixture is contradicting itself; its SLOT_INFO and its footprint should agree.
# $uid, $uids, $count
load-lit-neighbours = { $uid } shares channels with { $uids }, so the load lit { $count ->
        [one] that unit
       *[other] those units
    } too — the line's overlap, not the load's. Anything that moved on { $uid } may be theirs as well.
# $field, $module, $uid, $to, $from
#   $field: start_address | personality | footprint
load-fixture-changed = The { $field ->
        [start_address] start address
        [personality] personality
       *[footprint] footprint
    } of { $module ->
        [0] { $uid }
       *[other] module { $module } of { $uid }
    } is { $to } now, where the monitor started with { $from } — the load is planned from what the monitor found, so on the fixture as it is now it would drive the wrong channels, and nothing was driven. Restart the monitor to load it as it is.
# $uid, $error
load-poll-failed = { $uid }: the measurement stopped early and output was brought down — { $error }
# $uid, $error
load-output-taken = { $uid }: the measurement stopped early because output was taken down — { $error }. The readings are what the fixture did up to then.
# $uid, $error
load-not-stopped = { $uid }: output could NOT be ended from here ({ $error }) — the fixture may still be driven, so unplug the widget or power the fixture down.
# $uid
load-busy-loading = { $uid } is already under load in this session. Let that hold finish, or stop it, before starting another.
# $uid
load-busy-holding = Levels are being held on the line already. Release them before putting { $uid } under load: the load test sets its own levels and ends output when it is done, which would take yours down with it.
# $seconds
load-stopped-by-technician = Stopped by the technician after { $seconds } s; the readings are what the fixture did up to then.

## Model files
# $file, $personality, $profile_footprint, $footprint
profile-slots-mismatch = This model's file ({ $file }) names the channels of personality { $personality }, but gives it { $profile_footprint } slots where this unit says { $footprint } — the firmware has probably renumbered its personalities, so its names were not used.
# $file, $error
profile-unreadable = { $file } could not be read as a model file: { $error }

## Finishing a repair
# $uid, $counter, $error
#   $counter: lamp_hours | lamp_strikes | device_hours | other
finish-counter-refused = { $uid }: { $counter ->
        [lamp_hours] lamp hours were
        [lamp_strikes] lamp strikes were
        [device_hours] device hours were
       *[other] power cycles were
    } not reset — { $error }. The closing report still shows the old count, so the next visit will read the lamp as older than it is.
# $uid, $error
finish-record-refused = { $uid }: its sensors were not recorded — { $error }. The next visit's recorded readings are still from before this repair.
# $uid
finish-record-unlisted = { $uid }: its sensors were not recorded — it does not list RECORD_SENSORS among the parameters it supports, so it was not asked. The next visit's recorded readings are still from before this repair.
# $uid, $error
finish-record-modules-refused = { $uid }: its modules' sensors were not recorded — { $error }. The next visit's recorded readings on the modules are still from before this repair.
# $uid, $error
finish-not-saved = { $uid }: finished, but the closing report could not be saved ({ $error })
# $uid, $error
finish-note-not-saved = { $uid }: finished, but the note could not be saved ({ $error })
# $uid, $error
finish-record-not-saved = { $uid }: finished, but what was done could not be saved ({ $error }). The repair sheet will read this repair as not finished.

## Validating a parameter capture
# $file
validate-no-source = { $file }: no source. Name the manual and its revision, the fixture and firmware it was read from, or your own capture — an entry nobody can check is one nobody can trust.
# $file, $id
validate-prototyping-block = { $file }: manufacturer { $id } is in ESTA's prototyping and experimental block, which is never a real registration — this is a development fixture, and the library has no use for it.
# $file
validate-empty = { $file }: nothing to say. A capture needs either a described PID or a PID worth looking up.
# $file, $pid
validate-duplicate-pid = { $file }: { $pid } is listed twice. One of the two names is wrong, and the reader cannot tell which.
# $file, $number
validate-duplicate-personality = { $file }: personality { $number } is described twice. A model file that says two things about one personality says nothing about it.
# $file, $number
validate-duplicate-sensor = { $file }: sensor { $number } is defined twice, and the reader cannot tell which definition the fixture gave.
# $file, $manufacturer, $model, $other
validate-duplicate-model = { $file }: manufacturer { $manufacturer }, model { $model } is already described by { $other }. Two files for one model drift apart; keep one.
# $file, $pid
validate-wanted-and-named = { $file }: { $pid } is both named and listed as wanted — whichever came second is stale.
# $dir, $count
validate-nested = { $dir }: { $count ->
        [one] 1 file sits
       *[other] { $count } files sit
    } in a folder inside it and { $count ->
        [one] was
       *[other] were
    } not read; the library reads one level only.
# $dir
validate-not-a-directory = { $dir } is not a folder, so there is nothing in it to check.
# $reason
validate-load-failed = The library could not be loaded: { $reason }
# $file, $pid, $manufacturer, $other
validate-duplicate-across = { $file }: { $pid } of manufacturer { $manufacturer } is already described in { $other }, and the reader cannot tell which is right.
# $file, $personality
validate-load-no-source = { $file }: the load plan on personality { $personality } has no source. Name the manual and page, and the bench run that confirmed it — a wrong plan drives a fixture into the very state it exists to avoid.
# $file, $personality
validate-load-empty = { $file }: the load plan on personality { $personality } holds no channels. Leave it out instead: a personality where full on every slot is output needs no plan.
# $file, $personality, $channel, $footprint
validate-load-channel = { $file }: the load plan on personality { $personality } names channel { $channel }, outside its { $footprint }-slot footprint — probably a plan for another personality.
# $file, $personality, $channel
validate-load-duplicate = { $file }: the load plan on personality { $personality } names channel { $channel } twice.
# $file, $personality, $channel, $len, $max
validate-load-note-too-long = { $file }: the load plan on personality { $personality } has { $channel ->
        [0] a source
       *[other] a note on channel { $channel }
    } of { $len } bytes. A run keeps { $max } and reads the rest back cut, so the run filed would not say what the bench drove by — shorten it.
# $file, $personality
validate-setup-no-source = { $file }: the setup note on personality { $personality } has no source. Name the manual, its revision and its page — a wrong note sends a tech into the wrong menu on a unit that is otherwise fine.
# $file, $personality
validate-setup-empty = { $file }: the setup note on personality { $personality } says nothing. Leave it out instead.
# $file, $personality
validate-slots-no-source = { $file }: the slot layout on personality { $personality } has no source. Name the manual and page the channel names and ranges were read from.
# $file, $personality
validate-slots-empty = { $file }: the slot layout on personality { $personality } names no channels. Leave it out instead.
# $file, $personality
validate-slots-starts-no-source = { $file }: the slot layout on personality { $personality } gives starting levels but no starts_source. A manual gives ranges, not defaults — say who chose the levels and why, so they are not read as the manufacturer's.
# $file, $personality
validate-slots-with-no-source = { $file }: the slot layout on personality { $personality } says what to light a channel with but gives no with_source. The manual says what a channel does, not what to hold with it — say who chose the levels and why.
# $file, $personality
validate-slots-by-eye-no-source = { $file }: the slot layout on personality { $personality } says a channel cannot be judged by eye but gives no by_eye_source. That takes the channel out of the channel walk — say who found it and how.
# $file, $personality, $channel
validate-slots-with-not-by-eye = { $file }: the slot layout on personality { $personality } gives channel { $channel } a with, but says it cannot be judged by eye, so the walk never shows it. Drop one.
# $file, $personality, $channel, $footprint
validate-slots-channel = { $file }: the slot layout on personality { $personality } names channel { $channel }, outside its { $footprint }-slot footprint — probably a layout for another personality.
# $file, $personality, $channel, $with, $footprint
validate-slots-with-channel = { $file }: the slot layout on personality { $personality } lights channel { $channel } with channel { $with }, which is the channel itself or outside its { $footprint }-slot footprint.
# $file, $personality, $channel
validate-slots-duplicate = { $file }: the slot layout on personality { $personality } names channel { $channel } twice.
# $file, $personality, $channel
validate-slots-no-name = { $file }: the slot layout on personality { $personality } gives channel { $channel } no name.
# $file, $personality, $from, $to, $channel
validate-slots-ranges = { $file }: the slot layout on personality { $personality } has a band { $from }–{ $to } on channel { $channel } that is backwards or overlaps the one before. Bands go in order and apart, so each value has one meaning.
# $file, $quirk
validate-quirk-no-source = { $file }: the quirk { $quirk } has no source. Name the bench, the method and the date — a claim that a fixture lies is exactly the claim nobody should take on trust, and a quirks table with unsourced entries is where a project's own bugs go to hide.
# $file, $quirk, $known
validate-unknown-quirk = { $file }: { $quirk } is not a quirk this build knows ({ $known }). Either it is a typo — which would look exactly like a model with no quirks — or this library is newer than the bench reading it.
# $file, $quirk
validate-duplicate-quirk = { $file }: { $quirk } is listed twice, and the second entry's source is the one nobody will read.
# $file, $named, $check, $known
#   $named: no | yes
validate-quirk-unknown-check = { $file }: a fails-check quirk names { $named ->
        [no] no check
       *[yes] the check { $check }, which this build does not run
    } ({ $known }). An entry that annotates nothing looks exactly like a model that fails nothing.
# $file, $quirk, $check
validate-quirk-stray-check = { $file }: the quirk { $quirk } names the check { $check }, but only a fails-check quirk names one — remove it, or this was meant to be a fails-check entry of its own.
# $file, $number, $counter
validate-total-no-source = { $file }: sensor { $number } is the lifetime { $counter }, with no source. Name the units compared, the method and the date: it changes the hours a tech reads.
# $file, $number, $counter
validate-unknown-total = { $file }: sensor { $number } is the lifetime figure of { $counter }, which is not a counter this build knows (device_hours, lamp_hours, lamp_strikes, power_cycles). Either it is a typo or this library is newer than the bench reading it.
# $file, $number, $counter
validate-duplicate-total = { $file }: sensor { $number } is a second lifetime { $counter }, and nobody can tell which one the report should read.
# $fixture, $id, $registered
validate-brand-mismatch = This fixture calls itself "{ $fixture }", but ESTA has manufacturer ID { $id } registered to "{ $registered }". Budget fixtures are often built on an off-the-shelf RDM module and inherit the module maker's ID, in which case a table filed under it would name the wrong company — but a registry entry can also be stale, or a brand can have been bought. Worth settling before this is merged.

## Address and mode set by hand
# $setting
#   $setting: address | personality
edit-setting = { $setting ->
        [address] DMX address
       *[personality] personality
    }
# $uid, $setting, $error
edit-not-read = { $uid } did not say what its { edit-setting } is, so nothing was sent — { $error }
edit-no-address = This unit takes no DMX address (its footprint is 0 channels), so there is nothing to set.
# $address, $footprint, $last
edit-address-past-end = Address { $address } does not fit: this unit's { $footprint } channels need a start address of 1–{ $last } to end on or before 512. Nothing was sent.
# $address
edit-address-same = The DMX address is already { $address }; nothing was sent.
# $address, $end, $before
edit-address-changed = DMX address set to { $address }, taking channels { $address }–{ $end }. It was { $before }.
# $count, $number
edit-personality-missing = This unit has { $count ->
        [one] one personality
       *[other] { $count } personalities
    }, so there is no personality { $number }. Nothing was sent.
# $number, $count
edit-personality-same = The unit is already in personality { $number } of { $count }; nothing was sent.
# $number, $count, $described, $name, $footprint, $before
#   $described: yes | no
edit-personality-changed = Personality set to { $number } of { $count }{ $described ->
        [yes] , "{ $name }" ({ $footprint } channels)
       *[no] {""}
    }. It was { $before }.
# $uid, $setting
edit-locked = { $uid } is locked, so its { edit-setting } was not changed. A lock set from the unit's menu or with its PIN blocks every change until it is unlocked there.
# $uid, $setting, $error
edit-refused = { $uid } refused the new { edit-setting } — { $error }
# $uid, $error
edit-silent = { $uid } did not answer the change, so whether it took is not known until it answers again — { $error }
# $uid, $setting, $error
edit-unverified = { $uid } accepted the new { edit-setting } but could not be read back — { $error }
# $uid
edit-label-ignored = { $uid } did not take the label, as this model is known not to: it drops a label sent over RDM without refusing it. The line is fine — it answered straight after.
# $uid, $setting, $wanted, $after
edit-not-taken = { $uid } accepted { edit-setting } { $wanted } but reads back as { $after } — the fixture took the request and did its own thing with it

## Line plans
# $uid
plan-not-on-line = { $uid } is not on this line, so the plan cannot change it.
# $uid
plan-twice = { $uid } has more than one row in the plan. Keep one.
# $uid, $number
plan-footprint-unknown = { $uid } did not describe personality { $number }, so how many channels it takes there is not known and the plan cannot check it against the rest of the line. Change its mode on its own, from its report's Change Address and Mode….
# $a, $b, $first, $last
plan-overlap = { $a } and { $b } would both be on slots { $first }–{ $last }.
# $a, $b, $first, $last
plan-stacked = { $a } and { $b } would be stacked on slots { $first }–{ $last }: the same model in the same mode, so the console drives them as one. Check that is meant.
# $count, $first, $last, $units
plan-stack = { $count } units would be stacked on slots { $first }–{ $last } — { $units }: the same model in the same mode, so the console drives them as one. Check that is meant.
# $uid, $error
plan-not-read = { $uid } did not answer when it was read again before sending, so nothing was sent to it — { $error }
# $uid, $address, $personality, $was_address, $was_personality
plan-moved = { $uid } is now on address { $address } in personality { $personality }, not { $was_address } in { $was_personality } as when the plan was checked — changed at the unit, perhaps — so nothing was sent to it. Check the plan again.
# $uid, $error
plan-interface-failed = The interface failed while { $uid } was being changed, so what it took is not known — { $error }
# $uid
plan-not-reached = Not sent: the plan stopped before { $uid }.
# $uid, $address, $personality
plan-row-done = { $uid } is on address { $address } in personality { $personality }, read back.
# $outcome, $count, $done
#   $outcome: all | part | none
plan-summary = { $outcome ->
        [all] { $count ->
            [one] The change went on and read back.
           *[other] All { $count } changes went on and read back.
        }
        [part] Only { $done } of { $count } changes went on before the plan stopped, so the line is half changed. The units not reached are as they were.
       *[none] None of the { $count ->
            [one] plan's change
           *[other] { $count } changes
        } went on; the line is as it was.
    }

## Mode sweeps
# $count, $modes, $last
sweep-modes = { $count ->
        [one] mode { $modes }
       *[other] modes { $modes } and { $last }
    }
# $uid
sweep-no-footprint = { $uid } takes no DMX slots, so no personality changes anything addressed — there is nothing for a sweep to compare.
# $uid, $count
sweep-one-mode = { $uid } { $count ->
        [0] does not list its personalities
        [one] has one personality
       *[other] has { $count } personalities
    }, so there is nothing to sweep.
# $modes, $seconds, $total, $cap
sweep-too-long = { $modes } modes held { $seconds } s each is about { $total } min of output, more than the { $cap } min one sweep may hold. Ask for fewer modes (`modes`) or a shorter hold (`seconds`). Nothing was changed.
# $count, $number
sweep-not-listed = This unit has { $count } personalities, so there is no personality { $number } to sweep. Nothing was changed.
# $number, $footprint, $address
sweep-mode-past-end = Skipped: personality { $number } takes { $footprint } channels, which at address { $address } would run past 512. Nothing was sent.
# $number, $footprint, $address, $module, $neighbour, $first
sweep-mode-overlaps = Skipped: personality { $number } takes { $footprint } channels, which at address { $address } would run into { $module ->
        [0] { $neighbour }
       *[other] module { $module } of { $neighbour }
    }, from channel { $first } — the unit would take that unit's channels, and a load in it would drive both. Nothing was sent.
# $number
sweep-mode-footprint-unknown = Skipped: personality { $number } does not say how many channels it takes, and with other units on the line it could run into theirs. Nothing was sent.
# $uid, $number, $error
sweep-not-entered = { $uid }: personality { $number } could not be set — { $error }
# $uid, $number, $error
sweep-not-read = { $uid }: in personality { $number }, the report could not be read — { $error }
# $number, $lines
sweep-column-read = Personality { $number }: { $lines ->
        [0] nothing above OK.
        [one] one line above OK.
       *[other] { $lines } lines above OK.
    }
# $number
sweep-not-reached = The sweep stopped before personality { $number }.
# $number, $error
sweep-walk-not-run = Personality { $number }: the channel walk could not start — { $error }
# $uid, $number, $error
sweep-load-failed = { $uid }: the load in personality { $number } did not run — { $error }
# $uid, $number, $error
sweep-not-restored = { $uid } could NOT be put back in personality { $number } — { $error }. Set it from the report's Change Address and Mode…, or from the fixture's menu.
# $uid, $number, $address, $error
sweep-address-not-restored = { $uid } is back in personality { $number }, but could NOT be put back on address { $address } — { $error }. Set it from the report's Change Address and Mode…, or from the fixture's menu.
# $uid, $error
sweep-not-saved = { $uid }: the sweep ran, but could not be filed for the repair sheet ({ $error })
# $uid, $checked, $count, $differences, $restored, $personality, $address, $left_in
#   $restored: yes | address | no
sweep-summary = { $uid }: { $checked } of { $count } { $count ->
        [one] mode
       *[other] modes
    } checked, { $differences ->
        [0] and nothing differs between them.
        [one] one difference.
       *[other] { $differences } differences.
    } { $restored ->
        [yes] Back in personality { $personality } at address { $address }.
        [address] Back in personality { $personality }, but NOT put back on address { $address }.
       *[no] NOT put back: it may still be in personality { $left_in } — it was { $personality } at address { $address }.
    }
sweep-load-order = Each mode was run straight after the one before it, so it started warmer: a temperature, or an over-temperature, that differs only in the later modes may be the earlier run's heat, not the mode. Sweep that mode alone, from cold, to tell.
# $count, $modes, $last
sweep-only-in = Only in { sweep-modes }
# $footprint, $count, $described, $described_last
sweep-footprint-disagrees = DEVICE_INFO reports a { $footprint }-channel footprint in each, where their personalities describe { $count ->
        [one] { $described }
       *[other] { $described } and { $described_last }
    } channels — its footprint does not follow the mode. Each mode's channels are placed by the smaller.
# $footprint, $count, $described, $described_last
sweep-footprint-stuck = DEVICE_INFO reports a { $footprint }-channel footprint in each, where their personalities describe { $count ->
        [one] { $described }
       *[other] { $described } and { $described_last }
    } channels — this model's footprint does not follow the mode. Each mode's channels are placed by its personality's own.
# $count, $modes, $last
sweep-appeared-only-in = Appeared under load only in { sweep-modes }
# $module, $name, $count, $modes, $last
sweep-sensor-moved-only-in = { $module ->
        [0] {""}
       *[other] Module { $module }:{" "}
    }{ $name } moved under load only in { sweep-modes }.
# $channel, $named, $name, $count, $modes, $last, $passed_elsewhere
#   $named: yes | no
#   $passed_elsewhere: yes | no
sweep-channel-failed = Channel { $channel }{ $named ->
        [yes] {" "}({ $name })
       *[no] {""}
    } failed in { sweep-modes }{ $passed_elsewhere ->
        [yes] , and passed in the others.
       *[no] .
    }

## Units sharing channels
# $count, $uids
neighbours-unchecked = { $count ->
        [one] One other unit on the line, { $uids }, was
       *[other] { $count } other units on the line, { $uids }, were
    } not checked for channels this run shares with { $count ->
        [one] it
       *[other] them
    } — left alone, or not saying where { $count ->
        [one] it is
       *[other] they are
    }. Check the patch by eye.

## Settings templates
# $uid, $name, $error
template-not-read = { $uid }: { $name } is listed but could not be read, so the template goes without it — { $error }
# $uid
template-is-source = { $uid }: this is the unit the template was read from
# $uid, $error
template-unit-silent = { $uid }: did not answer, so nothing was sent — { $error }
# $uid, $found_model_id, $model, $model_id
template-model-differs = { $uid }: a different model (model ID { $found_model_id }, the template is for { $model } / { $model_id }) — settings are not comparable across models, so it was left alone
# $uid, $found_version_id, $version, $version_id
template-firmware-differs = { $uid }: other firmware (version ID { $found_version_id }, the template was read from { $version } / { $version_id }) — a firmware can renumber personalities and curves, so it was left alone; update it to match or read a template from a unit on its firmware
# $uid, $name, $error
template-unreadable = { $uid }: { $name } could not be read, so it was not set — { $error }. A unit on the same firmware that will not answer this is worth a look.
# $uid, $name, $error
template-refused = { $uid }: { $name } was not changed — { $error }
# $uid, $name, $error
template-unverified = { $uid }: { $name } was set, but could not be read back — { $error }
# $uid, $name
template-not-taken = { $uid }: { $name } was set and acknowledged, but reads back as something else — the fixture took the request and did its own thing with it

## GDTF match
# $personality, $named, $fixture_name, $mode, $profile, $approximate
#   $named: yes | no
#   $approximate: yes | no
gdtf-mode = On a console, this fixture's personality { $personality }{ $named ->
        [yes] {" "}({ $fixture_name })
       *[no] {""}
    } is the mode “{ $mode }” of the { $profile } profile{ $approximate ->
        [yes] , read from a neighboring firmware — see above
       *[no] {""}
    }. If the patch says any other mode, that mismatch is the fault: the console sends one channel layout and the fixture reads another, which is how colors and movement come out wrong with no error code anywhere.
# $file, $brand, $model, $firmware, $fallback, $nearest
#   $fallback: yes | no
gdtf-firmware-unlisted = No revision in { $file } covers this { $brand } { $model }'s firmware { $firmware }. A grandMA3 keys a fixture type on manufacturer, model *and* software version, so it will not bind this unit to that profile even though the model is in the library — update the fixture's firmware to one the profile covers, or fetch a GDTF revision that lists this one.{ $fallback ->
        [yes] {" "}The mode name below was read from the closest revision the file has ({ $nearest }) and is very likely still right, but check it against the patch rather than trusting it.
       *[no] {""}
    }
# $file, $brand, $model, $count
gdtf-firmware-absent = { $file } describes the { $brand } { $model } but declares no software version at all, so it carries nothing tying a DMX mode to a personality number — the console's own mode names are in the file, but which of them this unit is set to cannot be looked up from it. That is how the file was published{ $count ->
        [one] {""}
       *[other] , as are the { $count } files here describing this model
    }; there is no revision to go and fetch.
# $profile, $file, $count, $personality
gdtf-personality-unlisted = The { $profile } profile ({ $file }) lists { $count ->
        [0] no personalities
        [one] 1 personality
       *[other] { $count } personalities
    } for this firmware, and personality { $personality } is not among them — so the console has no mode for the setting this unit is in. Either the unit is in a personality the profile predates, or the profile is for a different variant of the model.
# $mode, $profile_footprint, $file, $personality, $fixture_footprint
gdtf-footprint-mismatch = The mode “{ $mode }” takes { $profile_footprint ->
        [one] 1 DMX slot
       *[other] { $profile_footprint } DMX slots
    } in { $file }, and this unit says its personality { $personality } takes { $fixture_footprint ->
        [one] 1
       *[other] { $fixture_footprint }
    } — so that is not the mode this fixture is in, whatever the file's numbering says. A profile whose mode list has been renumbered since this firmware still resolves to a name, and the name is wrong. Check the width against the patch before trusting the mode name above, and fetch a GDTF revision that covers this firmware.
# $file, $footprint, $mode, $personality, $named, $fixture_name
#   $named: yes | no
gdtf-mode-by-width = Matched on width instead: { $file } has exactly one mode { $footprint ->
        [one] 1 DMX slot
       *[other] { $footprint } DMX slots
    } wide — “{ $mode }” — and that is what this unit says its personality { $personality }{ $named ->
        [yes] {" "}({ $fixture_name })
       *[no] {""}
    } takes. So “{ $mode }” is very likely the mode to patch for. Read it as a suggestion, not as the profile's answer: the file says nothing that ties that mode to this personality number, and only the width agrees.
# $file, $count, $footprint, $candidates, $mapped
#   $mapped: yes | no
gdtf-width-ambiguous = { $file } gives no mode for this personality, and its width cannot settle it either: { $count } of its modes are { $footprint ->
        [one] 1 DMX slot
       *[other] { $footprint } DMX slots
    } wide — { $candidates }. This unit is in one of those, and nothing in the file says which. Check the fixture's own name for the personality against that list{ $mapped ->
        [yes] , or fetch a GDTF revision that lists this firmware
       *[no] {""}
    }.
# $count, $brand, $model, $model_id
gdtf-no-profile = None of the { $count ->
        [one] 1 GDTF file
       *[other] { $count } GDTF files
    } on this bench describes the { $brand } { $model } (model ID { $model_id }). Drop the same `.gdtf` the console uses into the GDTF folder and this report will name the mode the console shows for this personality.
# $brand, $model
gdtf-empty = No GDTF files on this bench, so there is nothing to say what a console calls this { $brand } { $model }'s modes. Drop the `.gdtf` files the console uses into the GDTF folder — offline, the same files, no account needed.
# $file, $error
gdtf-file-unreadable = { $file } could not be read as a GDTF: { $error }
# $dir, $error
gdtf-folder-unreadable = The GDTF folder { $dir } could not be read: { $error }
# $dir, $skipped, $read
gdtf-folder-too-large = The GDTF folder { $dir } holds more than this bench will read, so { $skipped ->
        [one] 1 file was
       *[other] { $skipped } files were
    } not read after the first { $read }. Keep the files for the fixtures this bench repairs and move the rest out of the folder.

## Parameter library and parameter tables
# $file, $error
pid-table-unreadable = { $file } could not be read as a PID table: { $error }
# $file, $count
pid-table-names-cut = { $file } gives { $count ->
        [one] 1 parameter a name
       *[other] { $count } parameters names
    } longer than the 32 characters a fixture's own description may have: each is shown cut to 32.
# $file, $count, $most
pid-table-entries-cut = { $file } names more parameters than the { $most } manufacturer PIDs a brand can have: { $count ->
        [one] 1 earlier entry of a PID it names again was
       *[other] { $count } earlier entries of PIDs it names again were
    } left out, as the later entry wins anyway.
# $dir, $error
pid-tables-unreadable = The PID table folder { $dir } could not be read: { $error }
# $signed
pid-library-stale = The PID library has not been re-signed since { $signed }. Updates are paused until it is; this bench keeps the tables and model files it has.
# $signed, $today
pid-library-clock = The PID library was last signed { $signed }, but this computer says it is { $today }. Check its date and time; PID library updates are paused until they are right.

## The models folder
# $dir, $error
profiles-unreadable = The models folder { $dir } could not be read: { $error }

## RDM behaviour check
# $uid, $passed, $skipped
behaviour-clean = { $uid } follows all { $passed ->
        [one] 1 of the checked rules
       *[other] { $passed } of the checked rules
    }{ $skipped ->
        [0] {""}
       *[other] {" "}({ $skipped } could not be checked — see below)
    }. Nothing here says the fixture is healthy; it says the fixture's answers can be believed, which is what the rest of the report rests on.
# $uid, $failed, $total
behaviour-failures = { $uid } breaks { $failed ->
        [one] 1 of the { $total } rules checked
       *[other] { $failed } of the { $total } rules checked
    }. These are faults in how the unit answers, not in what it answers, so nothing else in this report shows them — and each one is a reason a line with this unit on it discovers slowly, intermittently, or wrong.
behaviour-name-checksum-discarded = Ignores a request whose checksum does not add up
behaviour-name-transaction-echoed = Answers with the transaction number it was asked with
behaviour-name-format-error-on-bad-pdl = Refuses a request whose parameter data does not fit the parameter
behaviour-name-all-call-get-refused = Refuses a GET addressed to every sub-device at once
behaviour-name-ack-timer-honoured = Produces the answer a deferral promised
behaviour-name-branch-outside-range = Stays quiet for a discovery branch that does not cover it
behaviour-name-mute-mutes = Stops answering discovery once it has been muted
behaviour-name-text-printable-ascii = Writes only printable ASCII in its text fields
behaviour-name-identify-stored = Reports the identify state it was given
behaviour-checksum-pass = A GET with a deliberately corrupted checksum went unanswered, which is the rule.
behaviour-checksum-fail = The unit answered a GET whose checksum did not add up. It is not checking, so it acts on whatever the line invents — and on a failing cable the line invents constantly. Expect it to obey commands nobody sent: a changed address, an identify that will not clear, a personality that moves on its own.
behaviour-transaction-pass = The reply carried the transaction number the request was sent with.
# $sent, $got
behaviour-transaction-fail = The request went out as transaction { $sent } and the reply came back as { $got }. A controller cannot tell this answer from the last one, so a careful one — this bench included — reads every reply as a mismatch and reports a unit that is plainly talking as one that will not answer.
behaviour-transaction-silent = The unit did not answer a plain GET DEVICE_INFO, so there was no reply to read a transaction number from.
behaviour-pdl-pass = A GET DEVICE_INFO carrying parameter data it does not define was refused with NR_FORMAT_ERROR, which is the rule.
# $reason
behaviour-pdl-other-nack = A GET DEVICE_INFO carrying parameter data it does not define was refused — with { $reason } rather than NR_FORMAT_ERROR. Refusing is the behavior that matters, so this passes; the code is worth a note only if something downstream reads it.
behaviour-pdl-fail = The unit answered a GET DEVICE_INFO carrying four bytes of parameter data the parameter does not define. It is not reading the length field, which means a longer message from a newer controller will be acted on as though it were something else.
behaviour-pdl-silent = The unit said nothing to a GET DEVICE_INFO carrying parameter data it does not define. Silence is the safe half of wrong — nothing was acted on — but a controller is owed a NACK and will wait out its timeout for one, which is a slow read on every such request.
behaviour-all-call-pass = A GET to sub-device 0xFFFF was refused with NR_SUB_DEVICE_OUT_OF_RANGE, which is the rule.
# $reason
behaviour-all-call-other-nack = A GET to sub-device 0xFFFF was refused — with { $reason } rather than NR_SUB_DEVICE_OUT_OF_RANGE. Refusing is the behavior that matters, so this passes.
behaviour-all-call-fail = The unit answered a GET addressed to every sub-device at once. That address is for SETs only: on a rack it means every module talking over the top of the others, and a controller reading whichever fragment of the collision happens to pass its checksum as a real value.
behaviour-all-call-silent = The unit said nothing to a GET addressed to every sub-device at once. Nothing was read, which is the safe half of wrong, but the standard asks for a refusal and a controller waits out its timeout instead.
# $waits
behaviour-timer-pass = The unit asked for more time and then produced the answer, after { $waits ->
        [one] 1 deferral
       *[other] { $waits } deferrals
    }.
behaviour-timer-none = The unit answered straight away and deferred nothing, so there was no promise to keep. This is the ordinary result on a healthy fixture and is not a mark against it.
behaviour-timer-silent = The unit did not answer a plain GET DEVICE_INFO, so nothing was deferred and nothing could be judged.
# $waits, $estimate_ms
behaviour-timer-fail = The unit asked for more time { $waits } times running and never produced the answer — the last deferral promised about { $estimate_ms } ms. A deferral is a promise, and one that is never kept reads at the bench as a slow fixture rather than a broken one, which is why it survives so long.
behaviour-branch-pass = A discovery branch over a range that does not contain this UID went unanswered, which is the rule.
behaviour-branch-fail = The unit answered a discovery branch whose range does not contain its UID. Discovery is a binary search and this unit cannot be bisected away from, so a sweep converges on it and never reaches what is behind it — one unit that makes a whole universe discover slowly and come back short.
behaviour-branch-no-control = The unit did not answer a discovery branch that *does* cover it, so its silence outside that range proves nothing either way. Nothing is being said about this unit here — but a fixture that answers no branch at all is a fixture discovery cannot find, which is worth chasing on its own.
behaviour-mute-pass = The unit acknowledged DISC_MUTE and then stayed quiet for a branch covering it, which is the rule.
behaviour-mute-fail = The unit acknowledged DISC_MUTE and went on answering discovery anyway. Muting is how a found device is taken out of the search, so the sweep finds this one over and over and gives up before it reaches the rest of the line.
behaviour-mute-unacked = The unit did not acknowledge DISC_MUTE, so there was no mute to test. Discovery cannot take it out of the search either, which shows up separately as a UID the sweep could not settle.
# $waits
behaviour-still-deferring = The fixture asked for more time { $waits } times running rather than answering, so this rule could not be tested. If that keeps happening, the deferral check below is the one to read.
# $error
behaviour-reply-unreadable = The reply could not be read: { $error }
# $read
behaviour-text-pass = Every one of the { $read } text fields the unit answered was printable ASCII, which is the rule.
behaviour-text-none = The unit answered none of the text parameters — no model description, manufacturer or device label, software version label or personality name — so there was no text to read. That silence is worth chasing on its own; it says nothing about this rule.
# $fields, $read, $what, $shown, $raw_hex
behaviour-text-fail = { $fields ->
        [one] One of
       *[other] { $fields } of
    } the { $read } text fields the unit answered carry bytes outside printable ASCII. { $what } reads "{ $shown }" once they are dropped, and came off the wire as { $raw_hex }. Every tool quotes these verbatim, so the junk lands in a console's patch list, a rental house's inventory and this report alike — and a tool that decodes loosely will show a replacement character where the fixture's own panel shows a clean name.
# $restored
#   $restored: yes | left-on | left-off | unknown
behaviour-identify-pass = The unit stored and reported both states it was given. This says nothing about what it actually did: a fixture that reports the flag back perfectly can still light when the flag says off and rest when it says on, which no test on the wire can see — only a person watching it. Where someone has, it is recorded as a quirk in the model's file and read out there.{ $restored ->
        [yes] {""}
        [left-on] {" "}It was left identifying, though: the flag could not be put back, so the unit is still showing itself and needs clearing by hand.
        [left-off] {" "}The flag could not be put back, though, so a unit that was identifying when this started has been left dark.
       *[unknown] {" "}Whether the flag was put back could not be confirmed, so look at the unit and clear identify by hand if it is still showing itself.
    }
# $state, $error, $restored
#   $restored: yes | left-on | left-off | unknown
behaviour-identify-set-refused = The unit refused a SET of identify { $state }, which every responder must implement: { $error }. A controller has no other way to ask which of forty identical units is the one it is reading, so on a truss this one can only be found by unplugging things.{ $restored ->
        [yes] {""}
        [left-on] {" "}It was also left identifying and needs clearing by hand.
        [left-off] {" "}A unit that was identifying when this started has also been left dark.
       *[unknown] {" "}Whether the flag was put back could not be confirmed, so look at the unit and clear identify by hand if it is still showing itself.
    }
# $state, $got, $restored
#   $restored: yes | left-on | left-off | unknown
behaviour-identify-not-stored = Identify was set { $state } and the unit reported it back as { $got }. It is accepting the command and storing nothing, so a controller cannot tell whether it is identifying — and a walk down the truss will skip it while believing it was lit.{ $restored ->
        [yes] {""}
        [left-on] {" "}It was also left identifying and needs clearing by hand.
        [left-off] {" "}A unit that was identifying when this started has also been left dark.
       *[unknown] {" "}Whether the flag was put back could not be confirmed, so look at the unit and clear identify by hand if it is still showing itself.
    }
# $error, $restored
#   $restored: yes | left-on | left-off | unknown
behaviour-identify-no-control = This rule could not be tested: the exchange did not complete for a reason of its own ({ $error }). Nothing is being said about this unit's identify here — read the transaction-number and deferral checks above, which are what that points at.{ $restored ->
        [yes] {""}
        [left-on] {" "}It was left identifying, though, and needs clearing by hand.
        [left-off] {" "}A unit that was identifying when this started has been left dark, though.
       *[unknown] {" "}Whether the flag was put back could not be confirmed, so look at the unit and clear identify by hand if it is still showing itself.
    }
# $error, $restored
#   $restored: yes | left-on | left-off | unknown
behaviour-identify-unreadable = The unit would not report its identify state at all ({ $error }), which §10.11.1 requires of every responder. Silence is not a legal answer to a mandatory parameter.{ $restored ->
        [yes] {""}
        [left-on] {" "}It was also left identifying and needs clearing by hand.
        [left-off] {" "}A unit that was identifying when this started has also been left dark.
       *[unknown] {" "}Whether the flag was put back could not be confirmed, so look at the unit and clear identify by hand if it is still showing itself.
    }
# $model
behaviour-known-fails = Known for { $model }: the model is on file as breaking this rule, so this is how every unit of it answers rather than a fault in this one.
# $model
behaviour-known-fails-passed = { $model } is on file as breaking this rule, but this unit follows it — a firmware that fixed it, or an entry in the model file to correct. Worth telling whoever keeps the file either way.
# $model
behaviour-known-fails-skipped = { $model } is on file as breaking this rule; this unit could not be tested on it here.
# $model
behaviour-known-identify-inverted = { $model } is known to do exactly what this check cannot see: it reports the flag back faithfully and behaves the other way round, showing itself when identify is off and resting when it is on.
# $which, $failed, $model, $known, $new
#   $which: all | some | none
behaviour-known-summary = { $which ->
        [all] { $failed ->
            [one] The one failure is
           *[other] All { $failed } failures are
        } on file for { $model }: how the model answers, not a fault in this unit.
        [some] { $known } of the { $failed } failures { $known ->
            [one] is
           *[other] are
        } on file for { $model }; { $new ->
            [one] the other is
           *[other] the other { $new } are
        } not, and { $new ->
            [one] is
           *[other] are
        } worth a closer look.
       *[none] None of these failures is on file for { $model }, so this unit breaks rules its model is not known to.
    }

## Where a password is stored
secret-store-native = Stored in this computer's own password store, for your login.
secret-store-file = Stored in an encrypted file in Veltrix's data folder, readable only by your login — this computer has no password store of its own. The key is kept next to the file, so this protects the password if the folder is copied elsewhere, not from other programs running as you.
secret-store-memory = Not saved. This computer has nowhere to keep it, so the password is held until Veltrix quits and will have to be typed again next time.

## Fetching from the GDTF Share
share-uploader-manufacturer = uploaded by the manufacturer
share-uploader-user = uploaded by another Share user
share-uploader-other = uploaded by someone the Share does not categorize
# $revisions, $brand, $model
share-shortlist-empty = Nothing in the Share's { $revisions } revisions is published under a name matching { $brand }, so there is no file to fetch for this { $model }. The Share's name for a brand is not ESTA's — try a search for the name printed on the fixture, and if the brand publishes GDTF nowhere, the console's own library is the only source.
# $brand, $model, $footprint, $count
share-shortlist-broadened = No revision from { $brand } is named like “{ $model }” or has a { $footprint }-slot mode, so this is all { $count ->
        [one] 1 revision
       *[other] { $count } revisions
    } the brand has on the Share, newest first. Pick by the name on the fixture's own label: whatever is fetched is checked against this unit's RDM IDs before it is kept, so a wrong guess costs a download and nothing else.
# $brand, $model, $count, $of_brand, $footprint
share-shortlist-name-unmatched = No revision on the Share is named like this { $brand } { $model }, so nothing here is known to describe it. What is listed is { $count } of the { $of_brand } { $brand } revisions that happen to have a { $footprint }-slot mode, which at this scale is a coincidence rather than a match — so none is recommended. If the maker publishes no file for this model, the console's own library is the only source; fetching one of these anyway is checked against this unit's RDM IDs and discarded unless it fits.
# $fixture, $revision, $date, $from_manufacturer, $width, $footprint, $siblings
#   $from_manufacturer: yes | no
#   $width: yes | no
share-shortlist-recommended = Start with { $fixture } — revision “{ $revision }”, { $date }, { $from_manufacturer ->
        [yes] uploaded by the manufacturer
       *[no] uploaded by a Share user
    }. { $width ->
        [yes] One of its modes is { $footprint } slots wide, like the one this unit is in.
       *[no] No mode of it is { $footprint } slots wide, which is reason enough to read down the list.
    } { $siblings ->
        [0] Nothing else on this list is another revision of it.
        [one] The list holds 1 other revision of the same file, which describes this unit exactly as well — the check after a download cannot choose between them, so the revision text and the date are what separate them. If this one's mode names look wrong, take the other.
       *[other] The list holds { $siblings } other revisions of the same file, each describing this unit exactly as well — the check after a download cannot choose between them, so the revision text and the date are what separate them. If this one's mode names look wrong, take the next.
    }
# $file, $fixture, $revision
share-shortlist-held = { $file } in this bench's GDTF folder is already this revision of the { $fixture } ({ $revision }), matched on the file's own ID rather than its name. Fetching it again would download the same file; the console's mode names for this unit are already here.
# $fixture, $file, $held_revision, $revision
share-shortlist-held-other = This bench already has the { $fixture } as { $file }, at revision { $held_revision } rather than the Share's { $revision }. Fetching leaves both in the folder — the console's library keeps every revision it is given, and the match reads whichever describes the unit.
# $file, $brand, $model, $revision, $uploader
share-fetch-confirmed = { $file } describes this { $brand } { $model } — its RDM block names the same manufacturer and model ID the unit reports, so the console's mode names in it are this unit's. Revision { $revision }, { $uploader }.
# $file
share-fetch-unchecked = { $file } was fetched on its own, with no fixture to check it against, so nothing here says it describes any unit in particular. Run the GDTF match against a fixture to find out.
# $file, $brand, $model, $file_manufacturer_id, $file_model_id, $kept
#   $kept: yes | no
share-fetch-mismatch = { $file } does not describe this { $brand } { $model }: its RDM block names { $file_manufacturer_id }:{ $file_model_id }, and the unit reports something else. The Share's catalog carries no RDM IDs, so a shortlist can only guess by name and channel count — this is that guess being wrong, which is what the check after the download is for. { $kept ->
        [yes] Kept anyway, as asked; it will not match this unit.
       *[no] Discarded — nothing was added to the GDTF folder.
    }
# $file, $brand, $model, $kept
#   $kept: yes | no
share-fetch-no-rdm = { $file } carries no RDM block at all, so it is a console profile and nothing more — the mode names are in it, but nothing ties them to a personality number on this { $brand } { $model } or on any other unit. { $kept ->
        [yes] Kept anyway, as asked.
       *[no] Discarded — nothing was added to the GDTF folder.
    }
# $file, $brand, $model, $kept
#   $kept: yes | no
share-fetch-placeholder-model = { $file } declares model ID 0x0000, which is a placeholder and not a model, so it cannot be bound to this { $brand } { $model } or to any other unit without binding it to every fixture of the brand whose DEVICE_INFO was never filled in. { $kept ->
        [yes] Kept anyway, as asked.
       *[no] Discarded — nothing was added to the GDTF folder.
    }

## The USB widget
# $port
widget-port-busy = { $port } is in use by another program. Quit whatever else talks to the widget — a lighting program, Enttec's own software, another copy of Veltrix or the command-line tool — and connect again.
# $port
widget-port-missing = { $port } is not there anymore. Check the widget is plugged in, refresh the list, and pick it again.
# $port
widget-port-denied = This account is not allowed to open { $port }. On Linux, add yourself to the dialout group and log in again.
widget-gone = The widget was disconnected — unplugged, or its USB hub lost power. Any DMX it was holding has stopped.
# $major, $minor
widget-firmware = This widget runs firmware { $major }.{ $minor }, { $major ->
        [1] the DMX-only build, which can send DMX but cannot do RDM.
        [3] the RDM sniffer build, which listens to a line but cannot ask it anything.
       *[other] which is not a build Veltrix knows.
    } Flash the DMX/RDM firmware (version 2) with Enttec's EMU tool once, and it stays.
# $ms
widget-silent = The port opened, but nothing on it answered as a DMX USB Pro within { $ms } ms. Check this is the widget's port and not another USB serial device, then unplug the widget, plug it back in, and connect again.
# $detail
widget-other = The widget could not be used: { $detail }

## Symptoms
symptom-wrong-colors = Wrong colors
symptom-flickers = Flickers
symptom-no-response = Doesn't follow the console
symptom-moves-wrong = Won't home or moves wrong
symptom-overheats = Overheats or shuts off
symptom-dim = Dim or no output
symptom-wrong-address = Answers on the wrong channels
symptom-wrong-colors-unexplained = Nothing the fixture reports explains wrong colors. The usual cause is a console patched for a different mode: compare the personality and its channel count in the DMX configuration with the console's patch. A color calibration setting is a manufacturer parameter, among the fixture's parameters where it exposes one.
symptom-flickers-unexplained = Nothing the fixture reports explains the flicker, and its error counters are clean or not reported. RDM cannot see most line faults: check termination at both ends, a ground loop (flicker that tracks building load), a cut or swapped pin 1 or 2, and any splitter or "Y" lead (E1.68 §5.2, Guide p. 67). A fixture that is not RDM-capable can also flicker on RDM traffic meant for others (E1.68 §5.2.11.2).
# $states
#   $states: locked-playback-power | locked-playback | locked-power | playback-power | locked | playback | power | none
symptom-no-response-unexplained = Nothing the fixture reports explains it not following the console: its address and mode fit. { $states ->
        [locked-playback-power] It is not locked, in playback or in reduced power.
        [locked-playback] It is not locked or in playback, but it does not report its power state, and reduced power would explain it.
        [locked-power] It is not locked or in reduced power, but it does not report whether it is in playback, which would explain it.
        [playback-power] It is not in playback or in reduced power, but it does not report whether it is locked, which would explain it.
        [locked] It is not locked, but it does not report whether it is in playback or in reduced power, and either would explain it.
        [playback] It is not in playback, but it does not report whether it is locked or in reduced power, and either would explain it.
        [power] It is not in reduced power, but it does not report whether it is locked or in playback, and either would explain it.
       *[none] It does not report whether it is locked, in playback or in reduced power, and any of them would explain it.
    } Check that the console's patch matches the address and personality in the DMX configuration, and the data pair polarity (E1.68 §5.4.4); if it works on another console, the console's timing may be outside what this receiver accepts (E1.68 §5.4.2).
symptom-moves-wrong-unexplained = Nothing the fixture reports explains the movement. RDM sees only the sensors and errors the fixture reports, not belts, motors or home sensors it does not. Run its self-test if it has one, and watch a channel at a time with Send DMX.
# $sensors, $status
#   $sensors: some | none
#   $status: read | unread
symptom-overheats-unexplained = Nothing the fixture reports explains it overheating: { $sensors ->
        [some] no temperature, voltage or current reading is outside its normal range,
       *[none] it reports no temperature, voltage, current or power sensor to read,
    } { $status ->
        [read] and no status message says so.
       *[unread] and it did not give its status messages when asked, so an overheat warning it is holding would not show here.
    } A fan or filter fault shows only while the fixture works hard: load it and read the sensors while it does.
# $states, $status
#   $states: power-playback | power | playback | none
#   $status: read | unread
symptom-dim-unexplained = Nothing the fixture reports explains the low output. { $states ->
        [power-playback] It is not in reduced power or playback.
        [power] It is not in reduced power, but it does not report whether it is in playback, which would explain it.
        [playback] It is not in playback, but it does not report its power state, and reduced power would explain it.
       *[none] It does not report its power state or whether it is in playback, and either would explain it.
    } { $status ->
        [read] No lamp, load or breaker error is reported.
       *[unread] It did not give its status messages when asked, so a lamp, load or breaker error it is holding would not show here.
    } Emitters, optics and lamp age are invisible to RDM: load it and compare the output by eye, and check its lamp hours.
symptom-wrong-address-unexplained = Nothing the fixture reports explains it answering on the wrong channels: its address and footprint fit in the universe. Check the address on the console against the one in the DMX configuration, and whether a different personality moved its footprint. A fixture that responds at 1 when set to 256 handles addresses as 8 bits (E1.68 §5.3.3): note its software version.
# $also, $statuses
#   $also: yes | no
symptom-untied = { $also ->
        [yes] The unit also reported { $statuses }, which this bench can't tie to this complaint.
       *[no] The unit reported { $statuses }, which this bench can't tie to this complaint.
    }
# $cleared, $reports, $of
#   $cleared: yes | no
symptom-seen = { $cleared ->
        [yes] Reported in { $reports } of the { $of } reports taken during this repair, and not by the last.
       *[no] Reported in { $reports } of the { $of } reports taken during this repair, including the last.
    }
# $name, $value, $unit
symptom-sensor = { $name } reads { $value } { $unit }, outside its normal range.

## The repair sheet
# $counter, $after, $before
#   $counter: lamp_hours | lamp_strikes | device_hours | other
repair-sheet-reset = { $counter ->
        [lamp_hours] Lamp hours
        [lamp_strikes] Lamp strikes
        [device_hours] Device hours
       *[other] Power cycles
    } reset to { $after } for the new lamp (was { $before }).
# $counter, $reported
#   $counter: lamp_hours | lamp_strikes | device_hours | other
repair-sheet-lifetime = { $counter ->
        [lamp_hours] Lamp hours are the unit's lifetime count. Its own lamp-hours counter, reset at some point, reads { $reported }.
        [lamp_strikes] Lamp strikes are the unit's lifetime count. Its own lamp-strikes counter, reset at some point, reads { $reported }.
        [device_hours] Device hours are the unit's lifetime count. Its own hours counter, reset at some point, reads { $reported }.
       *[other] Power cycles are the unit's lifetime count. Its own power-cycle counter, reset at some point, reads { $reported }.
    }
# $counter, $after
#   $counter: lamp_hours | lamp_strikes | device_hours | other
repair-sheet-reset-unread = { $counter ->
        [lamp_hours] Lamp hours
        [lamp_strikes] Lamp strikes
        [device_hours] Device hours
       *[other] Power cycles
    } reset to { $after } for the new lamp.
# $modules, $sensors
repair-sheet-recorded = { $modules ->
        [0] { $sensors ->
            [one] Its sensor reading was
           *[other] Its { $sensors } sensor readings were
        } recorded as it left, so the next service can tell what has changed since.
       *[other] Sensor readings were recorded on the unit and its { $modules } modules as it left, so the next service can tell what has changed since.
    }
# $from, $to
repair-sheet-firmware = Firmware updated from { $from } to { $to }.
# $from, $to
repair-sheet-personality = DMX mode changed from { $from } to { $to }.
# $from, $to
repair-sheet-address = DMX address changed from { $from } to { $to }.
repair-sheet-not-finished = This repair was not marked finished on the bench: no counters were reset and no sensor readings were recorded. How it leaves is its latest report.
repair-sheet-no-opening = No report was taken before the work began, so what was found is not listed.
# $files
repair-sheet-history-unreadable = Some of this unit's history could not be read: { $files ->
        [one] 1 file in its folder was
       *[other] { $files } files in its folder were
    } left out of this sheet and kept as found.
# $gaps
#   $gaps: yes | no
repair-sheet-found-nothing = Nothing found in what the unit reports about itself.{ $gaps ->
        [yes] {" "}What it could not report on is listed below.
       *[no] {""}
    }
repair-sheet-found-no-opening = No report was taken before the work began.
# $sub_device, $named, $name, $number, $raw
#   $named: yes | no
repair-sheet-sensor-unrated = { $sub_device ->
        [0] {""}
       *[other] Module { $sub_device }:{" "}
    }{ $named ->
        [yes] Its sensor “{ $name }”
       *[no] Its sensor { $number }
    } sent { $raw }, which could not be rated: the unit describes this sensor in a way that cannot be right, so there is no normal range to judge it by.
# $missing, $count
repair-sheet-sensors-unread = { $missing ->
        [one] One of the { $count } sensors the unit counts gave
       *[other] { $missing } of the { $count } sensors the unit counts gave
    } no reading, so { $missing ->
        [one] it is
       *[other] they are
    } not on this sheet.
repair-sheet-no-sensors = The unit reports no sensors, so there are no temperature, fan or power readings to judge it by.
# $out_of_time
#   $out_of_time: yes | no
repair-sheet-status-unread = { $out_of_time ->
        [yes] The unit's fault messages were not asked for, because the check ran out of time, so a fault it is holding would not show on this sheet.
       *[no] The unit did not give its fault messages when asked, so a fault it is holding would not show on this sheet.
    }
# $count, $passed
repair-sheet-walk = { $count ->
        [one] The one channel checked by eye { $passed ->
            [0] did not work as it should.
           *[other] worked as it should.
        }
       *[other] { $passed } of the { $count } channels checked by eye worked as they should.
    }
# $named, $name, $channel, $noted, $note
#   $named: yes | no
#   $noted: yes | no
repair-sheet-walk-failed = { $named ->
        [yes] { $name }
       *[no] Channel { $channel }
    } did not work as it should{ $noted ->
        [yes] : “{ $note }”
       *[no] .
    }
# $unmarked
repair-sheet-walk-incomplete = The check by eye was cut off before it was finished: { $unmarked ->
        [one] one channel was
       *[other] { $unmarked } channels were
    } not looked at.
# $full, $percent, $minutes, $seconds
#   $full: yes | no
repair-sheet-load = Run with its output at { $full ->
        [yes] full
       *[no] { $percent }%
    } for { $minutes ->
        [0] { $seconds ->
            [0] less than a second
            [one] 1 second
           *[other] { $seconds } seconds
        }
        [one] 1 minute
       *[other] { $minutes } minutes
    }.
# $sub_device, $name, $direction, $from, $to, $united, $unit
#   $direction: fell | rose
#   $united: yes | no
repair-sheet-load-reading = { $sub_device ->
        [0] {""}
       *[other] Module { $sub_device }:{" "}
    }{ $name } { $direction ->
        [fell] fell
       *[rose] rose
    } from { $from } to { $to }{ $united ->
        [yes] {" "}{ $unit }
       *[no] {""}
    }.
# $check, $count, $differences
#   $check: load | walk | snapshot
repair-sheet-sweep = { $check ->
        [load] Run with its output up
        [walk] Each channel checked by eye
       *[snapshot] Its report read
    } in { $count ->
        [one] one of its DMX modes.
       *[other] each of { $count } DMX modes; { $differences ->
            [0] it behaved the same in all of them.
            [one] one thing differs between them:
           *[other] { $differences } things differ between them:
        }
    }
repair-sheet-sweep-not-restored = A check across the unit's DMX modes could not put it back in its own mode afterwards; the mode it leaves in is listed above.
# $sub_device, $name
repair-sheet-load-reading-unrated = { $sub_device ->
        [0] {""}
       *[other] Module { $sub_device }:{" "}
    }{ $name } changed while it ran. The unit describes this sensor in a way that cannot be right, so no figures are given.
repair-sheet-load-unchanged = None of its sensor readings changed while it ran.
repair-sheet-load-silent = It stopped answering the bench while it ran.
repair-sheet-load-no-fault = No fault appeared while it ran.
# $count
repair-sheet-load-faults = { $count ->
        [one] A fault appeared while it ran:
       *[other] { $count } faults appeared while it ran:
    }

## The fixture report
# $text
report-fixture-status = { $text }

## Lookup tables of NACK reasons and status ids
lookup-nack-unknown_pid = The unit does not implement this parameter. Nothing is wrong with it: it simply was not built to answer this one, so read the setting from its menu instead.
lookup-nack-format_error = The unit could not make sense of the data sent with the request: the wrong length, or values in a layout it does not expect. A unit that says this to a well-formed request may be reading a newer or older version of the parameter.
lookup-nack-hardware_fault = The unit says an internal hardware fault stopped it from doing what was asked. Read its status messages and self-tests; this one is worth chasing on the bench.
lookup-nack-proxy_reject = A proxy in front of the unit (a splitter or node that speaks RDM for it) turned the request down before it reached the unit. Try it again directly, without the proxy, to tell which one refuses.
lookup-nack-write_protect = The setting can normally be changed, but not right now. At the bench this is usually a lock you can see: a panel or menu lock, a password, or a setting held by the current mode or by a standalone program the unit is running. Unlock it on the fixture and try again.
lookup-nack-unsupported_command_class = The parameter exists, but not for this kind of request — usually one that can be read but not set. Change the setting from the fixture's menu.
lookup-nack-data_out_of_range = The value is out of range or not supported by this unit: a personality it does not have, an address past 512, a level it cannot take. Check what the unit lists before sending it again.
lookup-nack-buffer_full = The unit's buffer or queue has no free space right now. Wait a moment and ask again; if it keeps saying this, its queue is not being emptied.
lookup-nack-packet_size_unsupported = The request is larger than the unit can take in one message. Send less at once.
lookup-nack-sub_device_out_of_range = The unit has no sub-device with that number. Read how many it reports before asking a module by number.
lookup-nack-proxy_buffer_full = The proxy in front of the unit has no room for more queued or status messages. Let it drain, then ask again.
lookup-nack-action_not_supported = The unit knows the parameter but does not support the action asked of it, such as a reset or mode it was not built with.
lookup-nack-endpoint_number_invalid = There is no endpoint with that number on this unit (a node or splitter port). Read its endpoint list first.
lookup-nack-invalid_endpoint_mode = The endpoint is in a mode that does not allow this request, such as an input port asked to send. Change the endpoint's mode first.
lookup-nack-unknown_uid = The unit does not recognize the UID given in the request. The device it names is not known behind this unit.
lookup-nack-unknown_scope = The component is not part of the RDMnet scope named in the request. Check the scope set on it.
lookup-nack-invalid_static_config_type = The static network configuration type sent is not one this unit accepts.
lookup-nack-invalid_ipv4_address = The IPv4 address sent is not valid for this unit. Check the address and its mask.
lookup-nack-invalid_ipv6_address = The IPv6 address sent is not valid for this unit.
lookup-nack-invalid_port = The port number sent is not valid for this unit.
lookup-nack-device_absent = The sub-device or sensor addressed is listed but not there right now — a module pulled from a rack, a sensor unplugged. Check it is fitted.
lookup-nack-sensor_out_of_range = The unit has no sensor with that number. Read how many sensors it reports first.
lookup-nack-sensor_fault = The unit says the sensor itself is faulty, so its reading cannot be had. A sensor fault on the bench is worth following up inside the fixture.
lookup-nack-packing_not_supported = This parameter cannot be carried in a packed message; ask it on its own.
lookup-nack-error_in_packed_list_transaction = One item of a packed list of requests failed; the others may have gone through. Ask the items one at a time to find which.
lookup-nack-proxy_drop = The proxy in front of the unit lost the unit's reply. Ask again; if it keeps happening, look at the line between the proxy and the unit.
lookup-nack-all_call_set_fail = A SET sent to every sub-device at once failed on at least one of them. Set the modules one at a time to find which.
lookup-status-cal_fail = A slot failed its calibration, so what it drives may not reach the right position or color. Run the fixture's own calibration or reset, and check the mechanics of that slot.
lookup-status-sens_not_found = The unit cannot find a sensor that a slot relies on, such as a home or index sensor. Check the sensor and its cable inside the fixture.
lookup-status-sens_always_on = A sensor that should change is stuck on, so the unit cannot tell where that slot's mechanism is. Check the sensor and what triggers it.
lookup-status-feedback_error = The feedback from a slot's mechanism does not match what was asked of it — a motor that does not follow, a belt that slips. Check that slot's drive.
lookup-status-index_error = The index circuit of a slot failed, so the unit cannot find that mechanism's reference position. Check the index sensor and the motor.
lookup-status-lamp_doused = The lamp went out on its own. Check the lamp, its ballast and the cooling before striking it again.
lookup-status-lamp_strike = The lamp failed to strike. An old lamp, a ballast fault or a lamp still too hot from its last run are the usual causes.
lookup-status-lamp_access_open = The lamp access is open, so the unit keeps the lamp off. Close and latch the cover, and check the interlock switch.
lookup-status-lamp_always_on = The lamp is on without being told to be. Check the lamp-on mode and the ballast.
lookup-status-overtemp = A sensor is over temperature; the message carries which one and how hot. Check the fans, filters and vents, and whether it was run hard just before.
lookup-status-undertemp = A sensor is under temperature; the message carries which one. Some units will not strike or move until they warm up.
lookup-status-sens_out_range = A sensor reads outside the range it can measure, which usually means the sensor or its wiring, not what it measures.
lookup-status-overvoltage_phase = The supply on a phase is over voltage; the message carries the phase and the reading. Check the supply before anything in the fixture.
lookup-status-undervoltage_phase = The supply on a phase is under voltage; the message carries the phase and the reading. A long or undersized feed, or a weak supply, is the usual cause.
lookup-status-overcurrent = A phase draws more current than it should; the message carries the phase and the reading. Look for a short or a failing load.
lookup-status-undercurrent = A phase draws less current than it should; the message carries the phase and the reading. Look for an open load: a failed lamp or a loose connection.
lookup-status-phase = The phase angle of a supply phase, carried in the message. A reading, not a fault.
lookup-status-phase_error = A supply phase is in error: missing, or out of sequence. Check the feed.
lookup-status-amps = A current, carried in the message. A reading, not a fault.
lookup-status-volts = A voltage, carried in the message. A reading, not a fault.
lookup-status-dimslot_occupied = No dimmer is fitted in this slot. On a rack, check the module is there and seated.
lookup-status-breaker_trip = A breaker has tripped. Find why before resetting it: a short, an overload or a failing load.
lookup-status-watts = A power, carried in the message. A reading, not a fault.
lookup-status-dim_failure = A dimmer has failed. On a rack, swap the module to confirm.
lookup-status-dim_panic = The dimmer is in its panic mode, set to a level of its own and not following the console. Clear panic at the rack.
lookup-status-load_failure = The load on this output failed: a lamp blown, or a cable open between dimmer and fixture.
lookup-status-ready = A slot's mechanism is ready, such as a fogger warmed up. A note, not a fault.
lookup-status-not_ready = A slot's mechanism is not ready yet, such as a fogger still warming up. Wait for it before judging the output.
lookup-status-low_fluid = A slot is low on fluid, such as a fogger or hazer. Refill it.
lookup-status-eeprom_error = The unit's settings memory failed. Settings may not survive a power cycle; a firmware update or a board repair may be needed.
lookup-status-ram_error = The unit's working memory failed its check. Power-cycle it; if it persists, the board needs repair.
lookup-status-fpga_error = The unit's programmable logic failed to load. Power-cycle it; if it persists, reflash the firmware or repair the board.
lookup-status-proxy_broadcast_dropped = A proxy dropped a broadcast request it could not pass on; the message carries the parameter. Send it again to each unit behind the proxy.
lookup-status-asc_rx_ok = The unit received a DMX alternate start code packet correctly; the message carries the code. A note, not a fault.
