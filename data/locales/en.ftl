config-no-address = No DMX start address set, but the device uses { $footprint ->
        [one] 1 channel
       *[other] { $footprint } channels
    }.
discovery-managed-proxy = This device is a managed proxy{ $counted ->
        [yes] {" "}representing { $count ->
            [one] 1 device
           *[other] { $count } devices
        }
       *[no] {""}
    } — the fixtures behind it are discovered as their own UIDs.
config-address-overflow = DMX address { $address } + footprint { $footprint } runs to slot { $last }, past the end of the universe (512) — the channels past 512 never receive data, so those functions sit wherever the fixture leaves them, and RDM may misbehave too (E1.68 §5.3.4).
line-address-shared = { $a } and { $b } listen on exactly the same { $a_slots }{ $same_setup ->
        [yes] {" "}— same model, same personality, so this is how a pair is set up on purpose, or one of them is a mistake; the console cannot tell them apart, and neither can this report.
       *[no] {" "}— different models, so the console cannot mean both. One is addressed wrong.
    }
status-overtemp = Sensor { $d1 } over temperature at { $d2 } { $unit }
status-undertemp = Sensor { $d1 } under temperature at { $d2 } { $unit }
status-unknown = Status { $id } ({ $d1 }, { $d2 })
symptom-sensor = { $name } reads { $value } { $unit }, outside its normal range.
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
problem-prefix = { $sub_device ->
        [0] {""}
       *[other] sub-device { $sub_device }:{" "}
    }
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
problem-refused = { problem-prefix }{ $what }: refused — { nack-meaning }{ $explained ->
        [yes] {" "}("{ $description }")
       *[no] {""}
    }
problem-asked-twice = { problem-prefix }{ $what }: ignored, then answered when asked again — a dropped request; the reading stands
scan-complaint-not-filed = The complaint was not filed: { $count ->
        [0] no fixture was scanned
        [one] 1 fixture was scanned
       *[other] { $count } fixtures were scanned
    }, and a complaint is about one unit. Scan that unit by its UID to file it.
walk-summary = { $count ->
        [one] 1 channel
       *[other] { $count } channels
    }: { $passed } passed, { $failed } failed, { $skipped } skipped{ $unmarked ->
        [0] .
       *[other] , { $unmarked } not checked.
    }
widget-firmware = This widget runs firmware { $major }.{ $minor }, { $major ->
        [1] the DMX-only build, which can send DMX but cannot do RDM.
        [3] the RDM sniffer build, which listens to a line but cannot ask it anything.
       *[other] which is not a build Veltrix knows.
    } Flash the DMX/RDM firmware (version 2) with Enttec's EMU tool once, and it stays.
finish-counter-refused = { $uid }: { $counter ->
        [lamp_hours] lamp hours were
        [lamp_strikes] lamp strikes were
        [device_hours] device hours were
       *[other] power cycles were
    } not reset — { $error }. The closing report still shows the old count, so the next visit will read the lamp as older than it is.
finish-record-refused = { $uid }: its sensors were not recorded — { $error }. The next visit's recorded readings are still from before this repair.
finish-record-modules-refused = { $uid }: its modules' sensors were not recorded — { $error }. The next visit's recorded readings on the modules are still from before this repair.
edit-setting = { $setting ->
        [address] DMX address
       *[personality] personality
    }
edit-refused = { $uid } refused the new { edit-setting } — { $error }
self-test-which = { $named ->
        [yes] Self-test { $number } ({ $name })
       *[no] Self-test { $number }
    }
self-test-result-suffix = { $labelled ->
        [yes] : { $result }
       *[no] {""}
    }
self-test-failed = { self-test-which } failed{ self-test-result-suffix }.
reading-tenths = { $whole }.{ $tenth } s
reading-no-signal-when = { $delay ->
        [0] immediately
       *[other] after { reading-tenths }
    }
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
sweep-modes = { $count ->
        [one] mode { $modes }
       *[other] modes { $modes } and { $last }
    }
sweep-appeared-only-in = Appeared under load only in { sweep-modes }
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
identity-unregistered = { $labelled ->
        [no] Manufacturer ID { $id } is registered to no one.
       *[other] Manufacturer ID { $id } is registered to no one: “{ $label }” is the unit's own word, over an ID that is nobody's.
    }
lifetime-near-ceiling = { $counter ->
        [device_hours] The lifetime hours
        [lamp_hours] The lifetime lamp hours
        [lamp_strikes] The lifetime lamp strikes
       *[other] The lifetime power cycles
    } ({ $lifetime }) are near { $ceiling }, the most sensor { $number } can hold. Past it the count wraps, so a lower figure at the next visit is a wrap, not a reset.
queued-identify = identify { $on ->
        [yes] on
       *[no] off
    }
lookup-status-watts = A power, carried in the message. A reading, not a fault.
lookup-nack-write_protect = The setting can normally be changed, but not right now. At the bench this is usually a lock you can see: a panel or menu lock, a password, or a setting held by the current mode or by a standalone program the unit is running. Unlock it on the fixture and try again.
secret-store-native = Stored in this computer's own password store, for your login.
report-fixture-status = { $text }
dmx-beyond-footprint = { $uid }: channel { $channel } is past this fixture's footprint of { $footprint }, so it does not read it. The level is on the wire all the same.
dmx-short-frame = The frame ends at slot { $slots } rather than running to 512, because some units miss RDM requests while a long frame is on the line. Anything patched past slot { $slots } sees no signal; send a full frame to see what this unit does under one.
dmx-full-frame = A full frame is going out — all 512 slots, as a console sends. If RDM starts going unanswered with it and not with the frame ending at the fixture, this unit misses requests under a long frame.
dmx-holding = Holding { $count ->
        [one] 1 channel
       *[other] { $count } channels
    } on the line.
dmx-holding-fixture = Holding { $count ->
        [one] 1 channel
       *[other] { $count } channels
    } on { $uid }.
dmx-holding-zero = Holding every slot at zero — which is signal, not silence: the fixture rests rather than falling into its DMX fail mode.
dmx-stopped = Output ended, and the line is as it was before. The fixture sees no signal now, so it does whatever its DMX fail mode says — which may be to hold the last look rather than go dark.
dmx-stopped-at-zero = Output ended: the node was sent every slot at zero and then nothing more. A node repeats its last frame for as long as its failsafe says, so the fixture is left with signal at zero rather than no signal.
